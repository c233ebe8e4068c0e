// The password lock on a real display: the tray menu's Quit and the window manager's close
// shortcut are refused while the window is locked.
#include "ui_maindialog.h"

#include "support/modalsteps.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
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

} // namespace

class TestLockWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, because the desktop's tray may appear some time after the display
    // does.
    void init() { QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000); }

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
    static void pressCloseShortcut(QWidget* window)
    {
        window->activateWindow();
        // The key press goes to whichever window is active, so it must not be sent before this one
        // is.
        QTRY_VERIFY(window->isActiveWindow());
        QCOMPARE(QProcess::execute("xdotool", { "key", "alt+F4" }), 0);
    }
};

QTEST_MAIN(TestLockWindow)
#include "tst_lockwindow.moc"
