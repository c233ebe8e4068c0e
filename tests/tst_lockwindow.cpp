// The password lock on a real display: the password dialog as the window manager shows it and
// a user types into it, and the tray menu's Quit and the window manager's close shortcut
// refused while the window is locked.
#include "ui_maindialog.h"

#include "support/modalsteps.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using testsupport::ModalSteps;
using testsupport::WindowFixture;

namespace {

const char* const kPassword = "cor rect horse";

// Looks only into the menu of the tray icon, so the action triggered is the one a user would reach
// there. A missing tray, menu or entry gives nullptr, which the caller checks before triggering.
QAction* trayQuit(MainDialog* window)
{
    if (!window->tray() || !window->tray()->contextMenu())
        return nullptr;
    for (QAction* action : window->tray()->contextMenu()->actions()) {
        if (action->text() == QLatin1String("&Quit"))
            return action;
    }
    return nullptr;
}

// The title the window manager has for the window, from the X server.
QString xTitle(QWidget* window)
{
    QProcess xprop;
    xprop.start("xprop", { "-id", QString::number(window->winId()), "_NET_WM_NAME" });
    if (!xprop.waitForFinished(5000))
        return QString();
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    return QRegularExpression("= \"(.*)\"").match(out).captured(1);
}

// The password dialog on screen as the user meets it: framed by the window manager, with a
// title bar above the fields, under its title, and ready for typing.
void checkShownFramedAndTitled(QDialog* dialog, const QString& title)
{
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The window manager frames a window some time after it is mapped. A title bar: more
    // frame above the fields than beside them.
    const auto frameText = [dialog] {
        const QRect frame = dialog->frameGeometry();
        const QRect inside = dialog->geometry();
        return QString("frame %1,%2 %3x%4 around %5,%6 %7x%8")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(inside.x())
            .arg(inside.y())
            .arg(inside.width())
            .arg(inside.height());
    };
    const auto hasTitleBar = [dialog] {
        const QRect frame = dialog->frameGeometry();
        const QRect inside = dialog->geometry();
        return frame.contains(inside) && inside.top() - frame.top() > inside.left() - frame.left();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(hasTitleBar(), qPrintable(frameText()), 5000);
    QCOMPARE(dialog->windowTitle(), title);
    QTRY_COMPARE(xTitle(dialog), title);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow(), 5000);
}

// Types into the fields as a user does and presses OK.
void typeAndPressOk(QDialog* dialog, const QStringList& texts)
{
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    QCOMPARE(fields.size(), texts.size());
    for (int i = 0; i < fields.size(); ++i) {
        QVERIFY(fields[i]->text().isEmpty());
        QCOMPARE(fields[i]->echoMode(), QLineEdit::Password);
        QTest::keyClicks(fields[i], texts[i]);
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

QString problemShown(QDialog* dialog)
{
    auto* problem = dialog->findChild<QLabel*>("labelProblem");
    return problem && problem->isVisible() ? problem->text() : QString();
}

} // namespace

class TestLockWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, because the desktop's tray may appear some time after the display
    // does.
    void init() { QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000); }

    // Locking asks twice, so that a typo cannot lock the window away; unlocking says when the
    // password is wrong, and keeps the lock until the right one comes.
    void thePasswordDialogAsAUserMeetsIt()
    {
        WindowFixture f;
        ModalSteps modal;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        modal.then([&](QWidget* window) {
            auto* dialog = qobject_cast<QDialog*>(window);
            QVERIFY(dialog);
            checkShownFramedAndTitled(dialog, "Locking..");
            // The user types straight away, into the first of the two fields.
            QTRY_COMPARE(QApplication::focusWidget(), dialog->findChildren<QLineEdit*>().value(0));
            typeAndPressOk(dialog, { kPassword, "cor rect horse " });
            QVERIFY(dialog->isVisible());
            QCOMPARE(problemShown(dialog), QString("The passwords do not match"));
            QVERIFY(!f.window->isLocked());
            typeAndPressOk(dialog, { kPassword, kPassword });
            QVERIFY(dialog->isHidden());
        });
        f.window->buttonLock();
        QVERIFY(modal.finished());
        QVERIFY(f.window->isLocked());
        QCOMPARE(f.ui->toolButtonLock->text(), QString("Unlock"));

        modal.then([&](QWidget* window) {
            auto* dialog = qobject_cast<QDialog*>(window);
            QVERIFY(dialog);
            checkShownFramedAndTitled(dialog, "Unlocking..");
            typeAndPressOk(dialog, { "cor rect hors" });
            QVERIFY(dialog->isVisible());
            QCOMPARE(problemShown(dialog), QString("Wrong password"));
            QVERIFY(f.window->isLocked());
            typeAndPressOk(dialog, { kPassword });
            QVERIFY(dialog->isHidden());
        });
        f.window->buttonLock();
        QVERIFY(modal.finished());
        QVERIFY(!f.window->isLocked());
        QCOMPARE(f.ui->toolButtonLock->text(), QString("Lock"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(" | ")));
    }

    void quitFromTheTrayBringsALockedWindowBack()
    {
        WindowFixture f;
        ModalSteps modal;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        modal.answer(kPassword, "ok");
        f.window->buttonLock();
        f.window->buttonMinimize();
        // Minimising moves the window into the tray: the window is hidden and the icon shows
        // instead.
        QVERIFY(f.window->isHidden());
        QVERIFY(f.window->tray()->isVisible());

        modal.acknowledge();
        QAction* quit = trayQuit(f.window.get());
        QVERIFY(quit);
        quit->trigger();
        QTRY_COMPARE(modal.messages.size(), 1);
        QVERIFY(modal.messages.first().startsWith("Please note: | Vesperon has been locked."));
        // The refused Quit undoes the minimising, so the user sees the window that the notice is
        // about, but it does not undo the lock.
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.window->tray()->isVisible());
        QVERIFY(f.window->isLocked());
    }

    void theWindowManagersCloseIsRefusedUntilUnlocked()
    {
        WindowFixture f;
        ModalSteps modal;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        modal.answer(kPassword, "ok");
        f.window->buttonLock();

        modal.acknowledge();
        pressCloseShortcut(f.window.get());
        QTRY_COMPARE(modal.messages.size(), 1);
        // A close that is carried out late needs time to show, so visibility is checked only after
        // a pause.
        QTest::qWait(200);
        QVERIFY(f.window->isVisible());

        modal.answer(kPassword, "ok");
        f.window->buttonLock();
        QVERIFY(!f.window->isLocked());
        pressCloseShortcut(f.window.get());
        QTRY_VERIFY(f.window->isHidden());
        // Still the one notice from the locked attempt; closing the unlocked window added none.
        QCOMPARE(modal.messages.size(), 1);
        QVERIFY(modal.unexpected.isEmpty());
    }

private:
    // Alt+F4 as the user presses it, so that the window manager asks the window to close.
    // The key goes to the window the window manager made active, which on a loaded machine
    // can be a moment after Qt believes its window is: waited for as the window manager sees it.
    static void pressCloseShortcut(QWidget* window)
    {
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTRY_COMPARE(activeWindowId(), quint64(window->winId()));
        QCOMPARE(QProcess::execute("xdotool", { "key", "alt+F4" }), 0);
    }
    static quint64 activeWindowId()
    {
        QProcess xdotool;
        xdotool.start("xdotool", { "getactivewindow" });
        if (!xdotool.waitForFinished(5000))
            return 0;
        return xdotool.readAllStandardOutput().trimmed().toULongLong();
    }
};

QTEST_MAIN(TestLockWindow)
#include "tst_lockwindow.moc"
