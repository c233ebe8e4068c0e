// The password lock: locking and unlocking through the input dialog, and what a locked window
// refuses and still allows.
#include "ui_maindialog.h"

#include "scheduler/schedulerlogic.h"
#include "support/modalsteps.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QWindow>
#include <QtTest>

using testsupport::ModalSteps;
using testsupport::WindowFixture;

namespace {

// Holds capitals, digits and a symbol, so that the wrong attempts further down can each differ
// from it in a single detail.
const char* const kPassword = "Tr0ub4dor&3";
// Compared as a whole with the recorded message, so a change to the wording or the markup of the
// notice has to be made here too.
const QString kLockedNotice = "Please note: | Vesperon has been locked. To get full access to the "
                              "program, press the <b>Unlock</b>-Button in the toolbar and enter "
                              "the correct password.";

// The answer is queued before buttonLock() because the dialog opens, is filled in and closes
// within that call; isLocked() is checked right after it returns.
void lock(WindowFixture& f, ModalSteps& modal, const QString& password = kPassword)
{
    modal.answer(password, "ok");
    f.window->buttonLock();
    QVERIFY(f.window->isLocked());
}

// Searches the window's children at any depth by the visible text, mnemonic ampersand included, so
// it finds the action only while the interface is in English. Gives nullptr when no text matches.
QAction* quitAction(MainDialog* window)
{
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == QLatin1String("&Quit"))
            return action;
    }
    return nullptr;
}

} // namespace

// Each test function builds its own window and its own ModalSteps, so no lock and no queued answer
// passes from one row to the next. The pattern is to queue the dialog answers, press the button,
// then compare the window's state with what ModalSteps recorded. buttonLock() serves both
// directions: it locks an open window and asks for the password on a locked one.
class TestLock : public QObject {
    Q_OBJECT

private slots:
    void lockAndUnlockUseTheFieldWhicheverWayTheDialogCloses_data();
    void lockAndUnlockUseTheFieldWhicheverWayTheDialogCloses();
    void anEmptyPasswordDoesNotLock_data();
    void anEmptyPasswordDoesNotLock();
    void aWrongPasswordChangesNothing_data();
    void aWrongPasswordChangesNothing();
    void aTypoWhileLockingDoesNotLock_data();
    void aTypoWhileLockingDoesNotLock();
    void thePasswordDialogHasAFrameAndATitle();
    void aLockedWindowRefuses_data();
    void aLockedWindowRefuses();
    void aLockedWindowStillStartsAndEdits();
    void theLockSurvivesALanguageChange();
    void sessionEndingTasksCloseALockedWindow_data();
    void sessionEndingTasksCloseALockedWindow();
};

// Three of the nine possible pairs are enough for each way of closing to occur once while locking
// and once while unlocking.
void TestLock::lockAndUnlockUseTheFieldWhicheverWayTheDialogCloses_data()
{
    QTest::addColumn<QString>("lockHow");
    QTest::addColumn<QString>("unlockHow");
    QTest::newRow("ok, ok") << "ok"
                            << "ok";
    QTest::newRow("cancel, escape") << "cancel"
                                    << "escape";
    QTest::newRow("escape, cancel") << "escape"
                                    << "cancel";
}

// What counts is the text in the field and not the button: with the password typed in, Cancel and
// Escape lock and unlock just as OK does.
void TestLock::lockAndUnlockUseTheFieldWhicheverWayTheDialogCloses()
{
    QFETCH(QString, lockHow);
    QFETCH(QString, unlockHow);
    WindowFixture f;
    ModalSteps modal;

    modal.answer(kPassword, lockHow);
    QTest::mouseClick(f.ui->toolButtonLock, Qt::LeftButton);
    QVERIFY(f.window->isLocked());
    QCOMPARE(f.ui->toolButtonLock->text(), QString("Unlock"));
    QVERIFY(!f.ui->toolButtonLock->icon().isNull());

    modal.answer(kPassword, unlockHow);
    QTest::mouseClick(f.ui->toolButtonLock, Qt::LeftButton);
    QVERIFY(!f.window->isLocked());
    QCOMPARE(f.ui->toolButtonLock->text(), QString("Lock"));

    // The recorded lists run on over both dialogs, so the first entry belongs to locking and the
    // second to unlocking.
    QCOMPARE(modal.inputTitles, QStringList({ "Locking..", "Unlocking.." }));
    QCOMPARE(
        modal.echoModes, QList<QLineEdit::EchoMode>({ QLineEdit::Password, QLineEdit::Password }));
    // Locking asks twice, so that a typo cannot lock the window away; unlocking once.
    QCOMPARE(modal.fieldCounts, QList<int>({ 2, 1 }));
    QVERIFY(modal.refusals.isEmpty());
    QVERIFY(modal.messages.isEmpty());
    QVERIFY(modal.unexpected.isEmpty());
}

void TestLock::anEmptyPasswordDoesNotLock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("ok") << "ok";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("escape") << "escape";
}

// Locking with nothing typed has to leave the window open to use, whichever way the dialog is
// closed, and without an error message.
void TestLock::anEmptyPasswordDoesNotLock()
{
    QFETCH(QString, how);
    WindowFixture f;
    ModalSteps modal;
    modal.answer("", how);
    f.window->buttonLock();
    QVERIFY(!f.window->isLocked());
    QCOMPARE(f.ui->toolButtonLock->text(), QString("Lock"));
    // Nothing is refused afterwards.
    f.window->close();
    // A locked window would have answered close() with the notice and stayed on screen. No message
    // and a hidden window together show that no lock was left behind.
    QVERIFY(modal.messages.isEmpty());
    QVERIFY(f.window->isHidden());
}

// Each near miss rules out one kind of loose comparison: ignoring case, comparing only the
// beginning, or trimming blanks. The empty row shows that OK on an empty field does not unlock
// either.
void TestLock::aWrongPasswordChangesNothing_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("other letter case") << "tr0ub4dor&3";
    QTest::newRow("prefix") << "Tr0ub4dor";
    QTest::newRow("trailing space") << "Tr0ub4dor&3 ";
    QTest::newRow("empty") << "";
}

void TestLock::aWrongPasswordChangesNothing()
{
    QFETCH(QString, attempt);
    WindowFixture f;
    ModalSteps modal;
    lock(f, modal);

    // OK says so and keeps the dialog open for another try; giving up leaves the lock.
    modal.answer(attempt, "ok").answer("", "cancel");
    f.window->buttonLock();
    QVERIFY(f.window->isLocked());
    QCOMPARE(f.ui->toolButtonLock->text(), QString("Unlock"));
    // Two answers were given but only one refusal is expected: OK on the wrong text is turned
    // down, while Cancel on the empty field ends the dialog without a word.
    QCOMPARE(modal.refusals, QStringList({ "Wrong password" }));
    QVERIFY(modal.messages.isEmpty());

    // The right password still works afterwards, also as the second try in one dialog.
    modal.answer(attempt, "ok").answer(kPassword, "ok");
    f.window->buttonLock();
    QVERIFY(!f.window->isLocked());
    // The list covers the whole test. Its first entry comes from the dialog that was cancelled
    // above, the second from this one; the right password adds none.
    QCOMPARE(modal.refusals, QStringList({ "Wrong password", "Wrong password" }));
    QVERIFY(modal.unexpected.isEmpty());
}

void TestLock::aTypoWhileLockingDoesNotLock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("ok, then cancel") << "ok";
    QTest::newRow("cancel") << "cancel";
}

void TestLock::aTypoWhileLockingDoesNotLock()
{
    QFETCH(QString, how);
    WindowFixture f;
    ModalSteps modal;
    modal.answerEach({ kPassword, "Tr0ub4dor&4" }, how);
    if (how == "ok")
        modal.answer("", "cancel");
    f.window->buttonLock();
    QVERIFY(!f.window->isLocked());
    QCOMPARE(f.ui->toolButtonLock->text(), QString("Lock"));
    QCOMPARE(modal.refusals,
        how == "ok" ? QStringList({ "The passwords do not match" }) : QStringList());

    // Typed alike after the refusal, in the same dialog, the two lock the window.
    modal.answerEach({ "a", "b" }, "ok").answer(kPassword, "ok");
    f.window->buttonLock();
    QVERIFY(f.window->isLocked());
    modal.answer(kPassword, "ok");
    f.window->buttonLock();
    QVERIFY(!f.window->isLocked());
    QVERIFY(modal.unexpected.isEmpty());
}

// Looks at the dialog itself while it is open, which the scripted answers do not allow: title and
// window flags are copied out, then the fields are filled and the dialog is accepted.
void TestLock::thePasswordDialogHasAFrameAndATitle()
{
    WindowFixture f;
    ModalSteps modal;
    QStringList titles;
    QList<Qt::WindowFlags> flags;
    // The first round locks and the second unlocks, through the same buttonLock(), so both forms
    // of the dialog are inspected.
    for (int i = 0; i < 2; ++i) {
        modal.then([&](QWidget* window) {
            titles << window->windowTitle();
            flags << window->windowFlags();
            window->findChild<QLineEdit*>()->setText(kPassword);
            // The repeat field is there only while locking. On the second round findChild() gives
            // nullptr and the step is skipped.
            if (auto* repeat = window->findChild<QLineEdit*>("lineEditRepeat"))
                repeat->setText(kPassword);
            static_cast<QDialog*>(window)->accept();
        });
        f.window->buttonLock();
    }
    QVERIFY(!f.window->isLocked());
    QCOMPARE(titles, QStringList({ "Locking..", "Unlocking.." }));
    for (Qt::WindowFlags flag : flags) {
        QVERIFY(!(flag & Qt::FramelessWindowHint));
        QVERIFY(flag & Qt::WindowTitleHint);
    }
}

// The text of a row picks the branch in the test. "window system" is not compared anywhere and is
// served by the final else, so a misspelt entry would end up there too.
void TestLock::aLockedWindowRefuses_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("Stop") << "stop";
    QTest::newRow("Pause") << "pause";
    QTest::newRow("Options") << "options";
    QTest::newRow("close box") << "close box";
    QTest::newRow("close()") << "close";
    QTest::newRow("tray Quit") << "quit";
    QTest::newRow("window system") << "window system";
}

// Seven ways to stop, pause, reconfigure or close the program, each tried during a running
// countdown. Each has to bring up the notice exactly once and leave window, lock, buttons and
// countdown as they were.
void TestLock::aLockedWindowRefuses()
{
    QFETCH(QString, request);
    WindowFixture f;
    ModalSteps modal;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.window->buttonStart();
    f.tick();
    lock(f, modal);
    // Taken after locking and before the request, so that the comparison below covers the request
    // alone.
    const qint64 remaining = f.window->remainingTime();

    // Queued before the request, since the notice may already open inside the click or call that
    // follows.
    modal.acknowledge();
    if (request == "stop")
        QTest::mouseClick(f.ui->buttonStop, Qt::LeftButton);
    else if (request == "pause")
        QTest::mouseClick(f.ui->buttonPause, Qt::LeftButton);
    else if (request == "options")
        QTest::mouseClick(f.ui->toolButtonConfig, Qt::LeftButton);
    else if (request == "close box")
        QTest::mouseClick(f.ui->buttonClose, Qt::LeftButton);
    else if (request == "close")
        QVERIFY(!f.window->close());
    else if (request == "quit")
        quitAction(f.window.get())->trigger();
    else
        f.window->windowHandle()->close();
    // Gives a close request that arrives through the event loop the chance to be handled before
    // the state is checked.
    QCoreApplication::processEvents();

    QCOMPARE(modal.messages, QStringList({ kLockedNotice }));
    QVERIFY(modal.unexpected.isEmpty());
    QVERIFY(f.window->isVisible());
    QVERIFY(f.window->isLocked());
    QVERIFY(f.window->isRunning());
    QVERIFY(!f.window->isPaused());
    QVERIFY(f.ui->buttonStop->isEnabled());
    QVERIFY(f.ui->buttonPause->isEnabled());
    QVERIFY(!f.ui->buttonStart->isEnabled());
    QCOMPARE(f.window->remainingTime(), remaining);
    // An unchanged time alone could also mean a countdown that has stopped. One more tick has to
    // take off its 100 ms, which shows that it still runs.
    f.tick();
    QCOMPARE(f.window->remainingTime(), remaining - 100);
}

// The lock guards against stopping and closing, not against use: the time can be edited, the
// window minimised and kept on top, and a countdown started, without any notice.
void TestLock::aLockedWindowStillStartsAndEdits()
{
    WindowFixture f;
    ModalSteps modal;
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    lock(f, modal);
    f.ui->spinBoxMin->setValue(5);
    f.window->buttonMinimize();
    f.window->buttonOnTop();
    QTest::mouseClick(f.ui->buttonStart, Qt::LeftButton);
    QVERIFY(f.window->isRunning());
    // The 5 minutes entered are 300000 ms; the other 3600000 ms are the hour that the fields held
    // already.
    QCOMPARE(f.window->totalTime(), qint64(3900000));
    QVERIFY(modal.messages.isEmpty());
}

void TestLock::theLockSurvivesALanguageChange()
{
    WindowFixture f;
    ModalSteps modal;
    lock(f, modal);
    // sendEvent() delivers at once and does not take ownership, so the event may live on the stack
    // and its effect can be checked on the next line.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(f.window.get(), &change);
    // Retranslating a form puts its original button texts back, so the text that goes with the
    // lock has to be set again afterwards.
    QCOMPARE(f.ui->toolButtonLock->text(), QString("Unlock"));
    QVERIFY(f.window->isLocked());
}

void TestLock::sessionEndingTasksCloseALockedWindow_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Restart") << int(scheduler::Restart) << true;
    QTest::newRow("Shutdown") << int(scheduler::Shutdown) << true;
    QTest::newRow("Log Off") << int(scheduler::LogOff) << true;
    QTest::newRow("Lock Computer") << int(scheduler::LockComputer) << false;
}

// Once the countdown has run out, a task that ends the session closes the window in spite of the
// lock and leaves a session end pending. Lock Computer ends nothing, so the window stays visible
// and locked.
void TestLock::sessionEndingTasksCloseALockedWindow()
{
    QFETCH(int, task);
    QFETCH(bool, closes);
    WindowFixture f;
    ModalSteps modal;
    f.choose(scheduler::FullCounter, task);
    f.ui->spinBoxHour->setValue(0);
    // With the hours at 0 this makes a countdown of 1000 ms, which the 1100 ms tick below carries
    // past zero.
    f.ui->spinBoxSec->setValue(1);
    lock(f, modal);
    f.window->buttonStart();
    // Time-up is found on the tick after the count reaches zero.
    f.tick(1100);
    f.tick();

    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.window->isVisible(), !closes);
    QCOMPARE(f.window->isLocked(), !closes);
    QCOMPARE(f.window->pendingSessionEnd().has_value(), closes);
    QVERIFY(modal.messages.isEmpty());

    // The lock ends with the program and leaves no trace in the settings.
    const QByteArray file = f.finish();
    // Shows that settings were really written. Without it the two checks below would also pass on
    // an empty file.
    QVERIFY(file.contains("task_mode="));
    QVERIFY(!file.contains(kPassword));
    // Lower-cased first, so that a key such as "Password" or "lockPassword" is found as well.
    QVERIFY(!file.toLower().contains("password"));
}

QTEST_MAIN(TestLock)
#include "tst_lock.moc"
