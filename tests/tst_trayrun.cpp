// A run as a user meets it away from the window's buttons, on a real display with a tray: the
// tray menu's Start, Pause/Resume and Stop, a Start refused while nobody sees the window, the
// question when closing during a run, and the countdown notice that names its task, can stop
// it and keeps off the window's buttons.
#include "ui_maindialog.h"

#include "releasenames.h"
#include "scheduler/schedulerlogic.h"
#include "support/balloons.h"
#include "support/modalsteps.h"
#include "support/windowfixture.h"
#include "tests/support/waits.h"
#include "ui/dialogwarning.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using testsupport::ModalSteps;
using testsupport::WindowFixture;

namespace {

const char* const kPassword = "Tr0ub4dor&3";

// Goes by object name because the visible text changes with the language, the chosen task and the
// pause. Gives null for an unknown name, and the helpers below do not check for that.
QAction* trayAction(MainDialog* window, const QString& name)
{
    return window->tray()->contextMenu()->findChild<QAction*>(name);
}

// Closes the window the way a user does: "tray" by the tray menu's Quit, else the close box.
void closeBy(WindowFixture& f, const QString& how)
{
    if (how != "tray") {
        QTest::mouseClick(f.ui->buttonClose, Qt::LeftButton);
        return;
    }
    for (QAction* a : f.window->tray()->contextMenu()->actions())
        if (a->text() == "&Quit")
            a->trigger();
}

// Presses the button of that text in a message box, and notes the box's text.
ModalSteps::Step press(const QString& button, QStringList* texts)
{
    // The step runs long after press() has returned, so the button text is copied into it. The
    // list is held by pointer and has to outlive the dialog.
    return [button, texts](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QVERIFY2(box, qPrintable("not a message box: " + window->windowTitle()));
        *texts << box->text();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button) {
                // A click may close the box at once, so the loop must not go on over its buttons.
                b->click();
                return;
            }
        }
        // Reached only when no button carries the text, so "escape" means the key and not a
        // button.
        if (button == "escape") {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        QFAIL(qPrintable("no button " + button));
    };
}

// Sets all four fields, so no value left in the form adds to the run. 90 becomes 1 min 30 s and
// 600 becomes 10 min 0 s. Hours stay at zero, so keep `seconds` below 3600.
void fullCounter(WindowFixture& f, int task, int seconds)
{
    f.choose(scheduler::FullCounter, task);
    f.ui->spinBoxDay->setValue(0);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxMin->setValue(seconds / 60);
    f.ui->spinBoxSec->setValue(seconds % 60);
}

// The password must be queued before buttonLock(), which returns only after its dialog has closed.
// If locking fails, only this helper is left and the calling test carries on, marked as failed.
void lock(WindowFixture& f, ModalSteps& modal)
{
    modal.answer(kPassword, "ok");
    f.window->buttonLock();
    QVERIFY(f.window->isLocked());
}

// Bundles the three run commands so that one QCOMPARE checks them together and a failure shows the
// whole state.
struct Enabled {
    bool start, pause, stop;
    bool operator==(const Enabled& o) const
    {
        return start == o.start && pause == o.pause && stop == o.stop;
    }
};

// Reads the actions without opening the menu. The window therefore has to keep them up to date as
// the run changes, not only when the menu is about to show.
Enabled trayState(MainDialog* window)
{
    return { trayAction(window, "actionStart")->isEnabled(),
        trayAction(window, "actionPause")->isEnabled(),
        trayAction(window, "actionStop")->isEnabled() };
}

// Translates the window's buttons into the tray's terms, where one entry serves for both Pause and
// Resume. The two states can then be compared directly.
Enabled buttonState(Ui::MainDialog* ui)
{
    // Pause/Resume: Pause while running, Start (which resumes) while paused.
    const bool paused = ui->buttonStart->isEnabled() && ui->buttonStop->isEnabled();
    // Paused, Start and Stop are both enabled, which gives start 0, pause 1, stop 1. Running with
    // Start off and Pause on gives the same. Idle, with only Start on, gives 1, 0, 0.
    return { ui->buttonStart->isEnabled() && !paused, ui->buttonPause->isEnabled() || paused,
        ui->buttonStop->isEnabled() };
}

} // namespace

namespace QTest {
// QCOMPARE uses this to print both sides when they differ. The test library frees the result with
// delete[], hence qstrdup(). The specialisation must stand before the first comparison of this
// type.
template <> char* toString(const Enabled& e)
{
    return qstrdup(qPrintable(
        QString("start %1, pause %2, stop %3").arg(e.start).arg(e.pause).arg(e.stop)));
}
} // namespace QTest

class TestTrayRun : public QObject {
    Q_OBJECT

private slots:
    void init() { QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000); }
    void cleanup() { testsupport::closeBalloons(); }

    void theTraysPresetsStartWhatTheyHold()
    {
        WindowFixture f(
            { { "preset1_name", "Night" }, { "preset1_task", "lock" }, { "preset1_event", "in" },
                { "preset1_value", "3600" }, { "preset2_name", "Gone sound" },
                { "preset2_task", "play" }, { "preset2_file", "/nonexistent/bell.ogg" },
                { "preset2_event", "in" }, { "preset2_value", "60" } });
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->buttonMinimize();
        QMenu* presets = f.window->tray()->contextMenu()->findChild<QMenu*>("menuTrayPresets");
        QVERIFY(presets);
        QCOMPARE(presets->title(), QString("Pr&esets"));
        emit presets->aboutToShow();
        QStringList names;
        for (QAction* action : presets->actions())
            names << action->text();
        QCOMPARE(names, QStringList({ "Night", "Gone sound" }));

        // Nobody sees the window: a preset that cannot start says so on the tool tip.
        presets->actions().at(1)->trigger();
        QVERIFY(!f.window->isRunning());
        QVERIFY2(f.window->tray()->toolTip().contains("Gone sound"),
            qPrintable(f.window->tray()->toolTip()));

        presets->actions().at(0)->trigger();
        QVERIFY(f.window->isRunning());
        QCOMPARE(f.window->totalTime(), 3600000);
        QCOMPARE(f.window->engine()->run().task, int(scheduler::LockComputer));
    }

    // Drives a whole run through the tray entries while the window stays hidden: start, pause,
    // resume and stop, with the entries' state and text checked after the steps.
    void theTrayMenuRunsTheFormsChoice()
    {
        WindowFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        fullCounter(f, scheduler::LockComputer, 90);
        f.window->buttonMinimize();
        QVERIFY(f.window->isHidden());
        QMenu* menu = f.window->tray()->contextMenu();
        QAction* start = trayAction(f.window.get(), "actionStart");
        QAction* pause = trayAction(f.window.get(), "actionPause");
        QAction* stop = trayAction(f.window.get(), "actionStop");
        QVERIFY(start && pause && stop);
        // The run commands come first, then Restore and Quit as before.
        QCOMPARE(menu->actions().indexOf(start), 0);
        // The menu is never popped up here, so the signal is sent by hand to let the window fill
        // in the texts that belong to an opening menu.
        emit menu->aboutToShow();
        QCOMPARE(start->text(), QString("&Start: Lock Computer"));
        QCOMPARE(trayState(f.window.get()), (Enabled { true, false, false }));

        start->trigger();
        QVERIFY(f.window->isRunning());
        // Times are in milliseconds: 1 min 30 s in the form make 90000.
        QCOMPARE(f.window->totalTime(), 90000);
        QCOMPARE(trayState(f.window.get()), (Enabled { false, true, false || true }));
        QCOMPARE(pause->text(), QString("&Pause"));
        f.tick(1000);

        pause->trigger();
        QVERIFY(f.window->isPaused());
        QCOMPARE(pause->text(), QString("Res&ume"));
        QCOMPARE(trayState(f.window.get()), (Enabled { false, true, true }));
        QCOMPARE(trayState(f.window.get()), buttonState(f.ui));
        // These five seconds fall into the pause. One second was used before it, which leaves
        // 89000 ms less the short tick after resuming. Had the pause counted, at most 84000 would
        // be left, so the limit of 88000 tells the two cases apart.
        f.tick(5000);
        pause->trigger();
        QVERIFY(f.window->isRunning());
        QVERIFY(!f.window->isPaused());
        QCOMPARE(pause->text(), QString("&Pause"));
        f.tick();
        // The pause did not count.
        QVERIFY(f.window->remainingTime() > 88000);

        stop->trigger();
        QVERIFY(!f.window->isRunning());
        QCOMPARE(f.ui->labelStatus->text(), QString("Task has been stopped.."));
        QCOMPARE(trayState(f.window.get()), (Enabled { true, false, false }));
        // Stopping from the tray must not bring the window back on screen.
        QVERIFY(f.window->isHidden());
    }

    // The status line that says why a Start was refused is out of sight while the window is in
    // the tray or minimised; the tool tip and a message say it there. On screen the status line
    // is enough.
    void aRefusedStartReachesWhoeverCannotSeeTheWindow_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("refusal");
        const QString noFile = "Not started: no file is chosen for the task \"Execute File\".";
        const QString noRestart
            = "Not started: the system does not allow the task \"Restart\" now.";
        QTest::newRow("in the tray, no file: balloon")
            << "tray" << int(scheduler::ExecuteFile) << noFile;
        QTest::newRow("in the tray, restart not allowed: balloon")
            << "tray" << int(scheduler::Restart) << noRestart;
        QTest::newRow("minimised: desktop notice")
            << "minimised" << int(scheduler::Restart) << noRestart;
        QTest::newRow("on screen: the status line alone")
            << "screen" << int(scheduler::ExecuteFile) << noFile;
    }
    void aRefusedStartReachesWhoeverCannotSeeTheWindow()
    {
        QFETCH(QString, where);
        QFETCH(int, task);
        QFETCH(QString, refusal);
        WindowFixture f;
        f.fake.power.endSessionAllowed = false;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        fullCounter(f, task, 5);
        f.ui->lineEditFilePath->clear();
        if (where == "tray") {
            f.window->buttonMinimize();
            QVERIFY(f.window->isHidden());
            // A balloon waits for the tray to place the icon.
            QTRY_VERIFY(!f.window->tray()->geometry().topLeft().isNull());
            trayAction(f.window.get(), "actionStart")->trigger();
        } else if (where == "minimised") {
            f.window->showMinimized();
            QTRY_VERIFY(f.window->isMinimized());
            QVERIFY(!f.window->tray()->isVisible());
            // What the tray menu's Start does, with the window out of sight in the task bar.
            f.ui->buttonStart->click();
        } else {
            QTest::mouseClick(f.ui->buttonStart, Qt::LeftButton);
        }
        QVERIFY(!f.window->isRunning());
        QCOMPARE(f.ui->labelStatus->text(), refusal);

        const QString title = "Vesperon " VESPERON_VERSION;
        if (where == "tray") {
            QCOMPARE(f.window->tray()->toolTip(), title + "\n" + refusal);
            QTRY_VERIFY_WITH_TIMEOUT(!testsupport::balloons().isEmpty(), 3000);
            QCOMPARE(testsupport::balloonText(), "Warning! | " + refusal);
            QVERIFY(f.fake.notifications.shown.isEmpty());
        } else if (where == "minimised") {
            // Ready for when the window goes into the tray before anyone has looked.
            QCOMPARE(f.window->tray()->toolTip(), title + "\n" + refusal);
            QCOMPARE(f.fake.notifications.texts(),
                QStringList { "Warning! | " + refusal + " (critical)" });
        } else {
            QCOMPARE(f.window->tray()->toolTip(), title);
            QVERIFY(f.fake.notifications.shown.isEmpty());
            QVERIFY(testsupport::holdsFor(300, [] { return testsupport::balloons().isEmpty(); }));
        }
        // Nothing runs, now or when the time would have come.
        for (int i = 0; i < 3; ++i)
            f.tick(3000);
        QVERIFY(!f.window->isRunning());
        QVERIFY(f.fake.power.calls.isEmpty());
        QVERIFY(f.fake.shell.opened.isEmpty());
        QCOMPARE(trayState(f.window.get()), (Enabled { true, false, false }));
    }

    void aTimeOfDayRunCannotBePausedFromTheTrayEither()
    {
        WindowFixture f;
        f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
        // The time is taken from the fake clock, which the run is measured against, not from the
        // system's. addSecs() wraps at midnight: from 23:30 it gives 00:30.
        f.ui->timeEditEvent->setTime(f.fake.clock.now().time().addSecs(3600));
        trayAction(f.window.get(), "actionStart")->trigger();
        QVERIFY(f.window->isRunning());
        // A run to a time of day has nothing to hold back, so only Stop is left. The window's own
        // buttons must say the same.
        QCOMPARE(trayState(f.window.get()), (Enabled { false, false, true }));
        QCOMPARE(trayState(f.window.get()), buttonState(f.ui));
    }

    // The values are object names for trayAction(), not menu texts.
    void aLockedWindowRefusesTheTraysPauseAndStop_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("Pause") << "actionPause";
        QTest::newRow("Stop") << "actionStop";
    }
    // The lock refuses only what would interrupt the run. Start still works on a locked window,
    // and the test relies on that to get a run going after the lock.
    void aLockedWindowRefusesTheTraysPauseAndStop()
    {
        QFETCH(QString, action);
        WindowFixture f;
        ModalSteps modal;
        fullCounter(f, scheduler::LockComputer, 90);
        lock(f, modal);
        f.window->buttonMinimize();
        trayAction(f.window.get(), "actionStart")->trigger();
        QVERIFY(f.window->isRunning());
        // Queued before the trigger, because the notice waits for an answer once it is open.
        modal.acknowledge();
        trayAction(f.window.get(), action)->trigger();
        QTRY_COMPARE(modal.messages.size(), 1);
        QVERIFY(modal.messages.first().contains("has been locked"));
        // Seeing the notice is not enough: the run must be neither stopped nor paused behind it.
        QVERIFY(f.window->isRunning());
        QVERIFY(!f.window->isPaused());
        QVERIFY(modal.unexpected.isEmpty());
    }

    void closingDuringARunAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("closes");
        // clang-format off
        QTest::newRow("close box, Keep running") << "closebox" << "Keep running" << false << false;
        QTest::newRow("close box, Escape") << "closebox" << "escape" << false << false;
        QTest::newRow("close box, Quit") << "closebox" << "Quit" << false << true;
        QTest::newRow("tray Quit, Keep running") << "tray" << "Keep running" << false << false;
        QTest::newRow("tray Quit, Quit") << "tray" << "Quit" << false << true;
        // A paused run is still to come: it resumes with one click.
        QTest::newRow("paused, close box, Keep running")
            << "closebox" << "Keep running" << true << false;
        QTest::newRow("paused, tray Quit, Quit") << "tray" << "Quit" << true << true;
        // clang-format on
    }
    void closingDuringARunAsks()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(bool, paused);
        QFETCH(bool, closes);
        WindowFixture f;
        ModalSteps modal;
        QStringList questions;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        fullCounter(f, scheduler::Shutdown, 600);
        f.window->buttonStart();
        f.tick();
        if (paused) {
            f.window->buttonPause();
            QVERIFY(f.window->isPaused());
        }
        if (how == "tray")
            f.window->buttonMinimize();

        modal.then(press(answer, &questions));
        QSignalSpy quits(qApp, &QCoreApplication::aboutToQuit);
        closeBy(f, how);
        QTRY_VERIFY(modal.finished());
        QCOMPARE(questions, QStringList({ "A task is scheduled. Quit Vesperon and cancel it?" }));
        QCoreApplication::processEvents();
        QCOMPARE(f.window->isVisible(), !closes);
        if (!closes) {
            // The run goes on, untouched, and the window is on screen to show it.
            QVERIFY(f.window->isRunning());
            QCOMPARE(f.window->isPaused(), paused);
            if (paused)
                f.window->buttonStart();
            f.tick();
            QVERIFY(f.window->remainingTime() < 600000);
        }
        QVERIFY(modal.unexpected.isEmpty());
        QVERIFY(f.fake.power.calls.isEmpty());
    }

    void closingWithoutARunDoesNotAsk()
    {
        WindowFixture f;
        ModalSteps modal;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTest::mouseClick(f.ui->buttonClose, Qt::LeftButton);
        QTRY_VERIFY(f.window->isHidden());
        // Leaves time for a question that comes late, which would otherwise go unseen because the
        // test had already ended.
        QTest::qWait(100);
        QVERIFY(modal.unexpected.isEmpty());
    }

    void aLockedWindowGivesTheLockedNoticeNotTheQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "closebox";
        QTest::newRow("tray Quit") << "tray";
    }
    void aLockedWindowGivesTheLockedNoticeNotTheQuestion()
    {
        QFETCH(QString, how);
        WindowFixture f;
        ModalSteps modal;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        fullCounter(f, scheduler::Shutdown, 600);
        lock(f, modal);
        f.window->buttonStart();
        modal.acknowledge();
        closeBy(f, how);
        QTRY_COMPARE(modal.messages.size(), 1);
        QVERIFY(modal.messages.first().contains("has been locked"));
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->isRunning());
    }

    // The run lasts one second and reaches its end inside the step, while the question is still
    // unanswered. The window must then close by itself and take the question with it, or the
    // shutdown would wait for a user who is away.
    void aTaskThatEndsTheSessionClosesWhileTheQuestionIsOpen()
    {
        WindowFixture f;
        ModalSteps modal;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        fullCounter(f, scheduler::Shutdown, 1);
        f.window->buttonStart();
        // Nobody answers; meanwhile the time comes.
        modal.then([&](QWidget*) {
            f.tick(1100);
            f.tick();
        });
        QTest::mouseClick(f.ui->buttonClose, Qt::LeftButton);
        QTRY_VERIFY(f.window->isHidden());
        // The shutdown is left as a request on the window for after it has closed. Its presence is
        // checked first, because reading an empty optional in the next line would be undefined.
        QVERIFY(f.window->pendingSessionEnd().has_value());
        QCOMPARE(f.window->pendingSessionEnd()->what, platform::SessionEnd::Shutdown);
        // The question went with the window.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // The places put the window where the notice has room beside it, where it is against an edge,
    // and low on the screen. `text` is only the part before the seconds, which stand in a label of
    // their own.
    void theNoticeNamesTheTaskAndKeepsOffTheButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("text");
        QTest::newRow("English, middle") << "english" << QPoint(300, 200) << "Shutdown in";
        QTest::newRow("English, right edge") << "english" << QPoint(-1, 150) << "Shutdown in";
        QTest::newRow("German, bottom left") << "german" << QPoint(0, -1) << "Herunterfahren in";
        QTest::newRow("French") << "french" << QPoint(200, 100) << "Éteindre dans";
        QTest::newRow("Greek") << "greek" << QPoint(200, 100) << "Τερματισμός σε";
    }
    void theNoticeNamesTheTaskAndKeepsOffTheButtons()
    {
        QFETCH(QString, language);
        QFETCH(QPoint, place);
        QFETCH(QString, text);
        WindowFixture f({ { "language", language } });
        globalSettings->setLanguage(language);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const QRect screen = f.window->screen()->availableGeometry();
        // -1: against that edge of the screen.
        QPoint at = place;
        // right() is the last pixel inside the rectangle, hence the + 1. On a screen 1000 px wide
        // right() is 999, so a window of 340 px goes to 660 and covers 660 to 999.
        if (at.x() < 0)
            at.setX(screen.right() - f.window->frameGeometry().width() + 1);
        if (at.y() < 0)
            at.setY(screen.bottom() - f.window->frameGeometry().height() + 1);
        f.window->move(at);
        // The window manager carries out the move in its own time, and the notice is placed by
        // where the window is when the run reaches its last minute.
        QTRY_COMPARE(f.window->frameGeometry().topLeft(), at);
        fullCounter(f, scheduler::Shutdown, 70);
        f.window->buttonStart();
        // 70 s less 10, 1 and 1 leave 58, which is the number the notice has to show below. The
        // first tick ends at exactly one minute, the others go past it.
        f.tick(10000);
        f.tick(1000);
        f.tick(1000);
        DialogWarning* notice = f.window->notice();
        QVERIFY(notice->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        auto* label = notice->findChild<QLabel*>("label");
        auto* seconds = notice->findChild<QLabel*>("labelSecs");
        QCOMPARE(label->text(), text);
        // Only the number and the space after it are compared, since the unit depends on the
        // language.
        QVERIFY2(seconds->text().startsWith("58 "), qPrintable(seconds->text()));
        QVERIFY(notice->stopButton()->isVisible());

        // The notice may still be on its way to its final place after it is exposed.
        QTest::qWait(200);
        const QRect shown = notice->frameGeometry();
        // Uniting with a null rectangle gives the other one, so this grows to the area around all
        // three buttons. It is in screen coordinates, like the notice's frame.
        QRect row;
        for (QWidget* b : { static_cast<QWidget*>(f.ui->buttonStart),
                 static_cast<QWidget*>(f.ui->buttonPause), static_cast<QWidget*>(f.ui->buttonStop) })
            row |= QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        QVERIFY2(!shown.intersects(row),
            qPrintable(QString("notice %1,%2 %3x%4 over the buttons")
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(shown.width())
                           .arg(shown.height())));
        QVERIFY(screen.contains(shown));
        f.window->buttonStop();
        QVERIFY(notice->isHidden());
    }

    void theNoticesStopStopsTheRunUnlessLocked_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("inTray");
        QTest::newRow("window shown") << false << false;
        QTest::newRow("window in the tray") << false << true;
        QTest::newRow("locked") << true << false;
    }
    // The button on the notice has to obey the same lock as the window. Unlocked, it stops the run
    // and hides the notice; locked, it brings the locked notice and changes nothing.
    void theNoticesStopStopsTheRunUnlessLocked()
    {
        QFETCH(bool, locked);
        QFETCH(bool, inTray);
        WindowFixture f;
        ModalSteps modal;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Thirty seconds are already within the last minute, so the notice is due on the first
        // tick.
        fullCounter(f, scheduler::Shutdown, 30);
        if (locked)
            lock(f, modal);
        if (inTray) {
            f.window->buttonMinimize();
            // Until the tray has placed the icon, it lies at the screen's top left corner.
            QTRY_VERIFY(!f.window->tray()->geometry().topLeft().isNull());
        }
        // Started only after the icon has its place, because the notice of a hidden window is put
        // near the icon when it appears.
        f.window->buttonStart();
        f.tick();
        DialogWarning* notice = f.window->notice();
        QVERIFY(notice->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        if (inTray) {
            // In the corner of the screen where the tray is.
            QTest::qWait(200);
            const QRect screen = notice->screen()->availableGeometry();
            const QPoint icon = f.window->tray()->geometry().center();
            const QPoint middle = notice->frameGeometry().center();
            // Both centres must lie in the same half of the screen, across and down, which means
            // the same quarter. An icon at the top right thus asks for a notice at the top right,
            // without fixing exact pixels.
            QCOMPARE(middle.x() > screen.center().x(), icon.x() > screen.center().x());
            QCOMPARE(middle.y() > screen.center().y(), icon.y() > screen.center().y());
        }
        if (locked)
            modal.acknowledge();
        QTest::mouseClick(notice->stopButton(), Qt::LeftButton);
        if (locked) {
            QTRY_COMPARE(modal.messages.size(), 1);
            QVERIFY(modal.messages.first().contains("has been locked"));
            QVERIFY(f.window->isRunning());
            QVERIFY(notice->isVisible());
        } else {
            QVERIFY(!f.window->isRunning());
            QVERIFY(notice->isHidden());
            QCOMPARE(f.ui->labelStatus->text(), QString("Task has been stopped.."));
        }
        QVERIFY(f.fake.power.calls.isEmpty());
    }

    // Level means centred on the button row. For the first row the window spans x 100 to 439, and
    // a gap of 8 gives x 448. The buttons' centre is y 473, and half the notice's height less
    // gives 448.
    void noticePlacement_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("tray");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1000, 800);
        Q_UNUSED(screen);
        // The notice is 300 x 50; the window 340 x 400, its button row 30 high at its bottom.
        // Level with the button row (y 459 to 488).
        QTest::newRow("room on the right") << QRect(100, 100, 340, 400) << QRect()
                                           << QRect(448, 448, 300, 50);
        // On the right the notice would end beyond the screen, so it goes to the left: 660 - 300 -
        // 8 = 352.
        QTest::newRow("window at the right edge: left of it")
            << QRect(660, 100, 340, 400) << QRect() << QRect(352, 448, 300, 50);
        // The notice ends at 748 + 50 = 798, still on the screen, so being level counts for more
        // than the gap of 8 to the lower edge.
        QTest::newRow("low on the screen, still level with its buttons")
            << QRect(100, 400, 340, 400) << QRect() << QRect(448, 748, 300, 50);
        // Without a window, the icon's corner decides, 8 px from both edges: x is 1000 - 300 - 8 =
        // 692, y is 8.
        QTest::newRow("hidden, tray at the top right")
            << QRect() << QRect(980, 0, 20, 20) << QRect(692, 8, 300, 50);
        QTest::newRow("hidden, tray at the bottom left")
            << QRect() << QRect(0, 780, 20, 20) << QRect(8, 742, 300, 50);
        QTest::newRow("hidden, tray unknown: bottom right")
            << QRect() << QRect() << QRect(692, 742, 300, 50);
        // A window as wide as the screen leaves no room at either side. Above it there is: 300 -
        // 50 - 8 = 242, in line with the window's left edge.
        QTest::newRow("a wide window low on the screen: above it")
            << QRect(0, 300, 1000, 500) << QRect(980, 780, 20, 20) << QRect(0, 242, 300, 50);
        // No side has room. The tray's corner at the bottom right would put the notice at y 742 to
        // 791, over the buttons at 759 to 788, so the corner above it is taken.
        QTest::newRow("a window as large as the screen: a corner off its buttons")
            << QRect(0, 0, 1000, 800) << QRect(980, 780, 20, 20) << QRect(692, 8, 300, 50);
    }
    void noticePlacement()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, tray);
        QFETCH(QRect, expected);
        const QRect screen(0, 0, 1000, 800);
        // An empty window rectangle stands for a hidden window, which has no buttons to keep clear
        // of. Otherwise the row is built from the window: one at 100,100 of 340 x 400 gives
        // 104,459 of 332 x 30.
        const QRect buttons = window.isEmpty()
            ? QRect()
            : QRect(window.left() + 4, window.bottom() - 40, window.width() - 8, 30);
        const QRect place
            = DialogWarning::placement(QSize(300, 50), window, buttons, tray, screen);
        QCOMPARE(place, expected);
        QVERIFY(screen.contains(place));
        // A null rectangle intersects nothing, so for a hidden window this holds by itself and the
        // exact place above is the real check.
        QVERIFY(!place.intersects(buttons));
    }
};

QTEST_MAIN(TestTrayRun)
#include "tst_trayrun.moc"
