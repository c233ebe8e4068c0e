// The main window and the scheduler's controller.
#pragma once

#include "platform/platform.h"
#include "scheduler/tickclock.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

class AudioEngine;
class CpuUsageMeter;
class DialogWarning;
class NetworkUsageMeter;
class Notifier;
class QAction;
class TrayCommands;
class QMessageBox;
class QTimer;

namespace Ui {
class MainDialog;
}

class MainDialog : public QDialog {
    Q_OBJECT

public:
    // `unattended`: started by "-auto", with nobody there to answer a box; what would have
    // asked goes to the status line and the desktop's notices instead.
    explicit MainDialog(Qt::WindowFlags flags = Qt::WindowFlags(), bool unattended = false);
    ~MainDialog() override;

    // The session end a performed task asked for. It is sent by the caller once the window is
    // gone and the settings are on disk, so that nothing is lost to the shutdown.
    struct PendingSessionEnd {
        platform::SessionEnd what;
        bool force;
    };
    std::optional<PendingSessionEnd> pendingSessionEnd() const { return sessionEnd; }

    Ui::MainDialog* form() const { return ui; }
    DialogWarning* notice() const { return noticeWindow; }
    QSystemTrayIcon* tray() const { return trayIcon; }
    AudioEngine* audioEngine() const { return audio.get(); }
    // Messages for a user who may not be watching: tray balloon or desktop notice.
    Notifier* notifier() const { return notices; }
    bool isRunning() const { return running; }
    bool isPaused() const { return paused; }
    bool isLocked() const { return locked; }
    bool isPinAvailable() const { return pinAvailable; }
    bool isOnTop() const { return onTop; }
    bool hasWarned() const { return warned; }
    qint64 remainingTime() const { return remainingMs; }
    qint64 totalTime() const { return totalMs; }
    // The 100 ms tick, and the single shot that lands the last tick of a run on its deadline.
    const QTimer* ticker() const { return tickTimer; }
    const QTimer* lastTicker() const { return lastTickTimer; }

    // Start from the "-auto" switch: unlike a click on Start, nobody has looked at the form, so
    // a stored task this machine does not offer must not turn into whatever the list shows.
    void startAuto();

    void performTask();
    void takeScreenshot();
    // Puts the machine to sleep and returns after it has resumed; false when it did not sleep.
    bool suspendWithWakeup(int secondsToWake, bool hibernate, bool force, bool wakeUp);
    void fillCatalogue();
    void restoreFromSettings();
    void saveToSettings();
    // The one-time donation notice, then the donation page; shown on the first normal close.
    void showFirstStartNotice();
    void playAlarm();
    bool setAudioFile(const QString& path);
    void showLockedNotice();
    void retranslateAll();

signals:
    void signalProgressbar(int);
    void signalStatusLabel(QString);
    void signalTimer(bool isStarted);

public slots:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void buttonStart();
    void buttonStop();
    void stop();
    void buttonPause();
    void buttonInfo();
    void buttonLock();
    void buttonOptions();
    void buttonMinimize();
    void buttonOnTop();
    void eventComboChanged(int idx);
    void actionComboChanged(int idx);
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void iconRestore();
    void updateTimeZone();
    void updateLayout();
    void update();
    void buttonPathAudioClicked();
    void buttonDefaultAlarmClicked();
    void buttonPathFile();
    void startTimer(bool isStarted);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int currentEventMode() const;
    int currentTaskKind() const;
    int runLengthSeconds(int mode) const;
    QString taskText(int kind) const;
    void reportTaskFailure(int kind);
    void warnIfWakeTimerUnavailable();
    bool soundPlaying() const;
    void stopSound();
    void playWarningSound();
    // 0..255, applied to the sound playing now and to every later one.
    void setSoundVolume(int volume);
    // Widens the widgets whose translated text needs more than the form's minimum width.
    void keepTextsWhole();
    // Gives the status line the lines its text needs, and the window the height for them.
    void fitStatusLine();
    QString pinUnavailableText() const;
    void showPinAvailability();
    bool playEmbeddedSound(const QString& resource, bool loop);
    void bindSoundLibrary();
    float bandwidthMegabytesPerSecond() const;
    void updateTickTimer();
    void scheduleLastTick();
    // Closes the window and ends the program, unless the window refuses (locked).
    bool closeProgram();
    void keepPlace();
    // Asks whether to quit a window whose run is still to come; true for Quit.
    bool confirmQuitDuringRun();
    // Where the countdown notice goes before it is shown.
    void placeNotice();
    // A refused task, whenever the refusal arrives: status line, tool tip until the next
    // Start, and a message for whoever is not watching.
    void reportRefusal(const QString& text);

    CpuUsageMeter* cpuMeter = nullptr;
    NetworkUsageMeter* netMeter = nullptr;
    TickClock tickClock;
    Ui::MainDialog* ui = nullptr;
    DialogWarning* noticeWindow = nullptr;
    qint64 remainingMs = 0;
    qint64 totalMs = 0;
    bool running = false;
    QAction* actionRestore = nullptr;
    QAction* actionQuit = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    TrayCommands* trayCommands = nullptr;
    QTimer* tickTimer = nullptr;
    std::unique_ptr<AudioEngine> audio;
    QTimer* lastTickTimer = nullptr;
    QString lockPassword;
    QString audioFilePath;
    bool warned = false;
    bool trayAvailable = false;
    bool firstStart = false;
    bool locked = false;
    bool onTop = false;
    // Whether the window system lets the window keep itself above others; the pin is shown
    // disabled, saying why, where it does not.
    bool pinAvailable = true;
    platform::StayOnTop stayOnTop = platform::StayOnTop::Available;
    bool paused = false;
    int opacityLevel = 4;
    QPoint dragOffset;
    // Where the window stood when it went into the tray; it comes back there.
    std::optional<QPoint> placeBeforeTray;
    // The window system moves the window during the drag begun by the last press.
    bool systemMove = false;

    // Set while a task runs; a suspend waits in a local event loop, and the tick must not act
    // on the run a second time meanwhile.
    bool performingTask = false;
    // When a Time of day run is due; invalid for the counters, which count elapsed time.
    QDateTime timeOfDayDeadline;
    // Shown instead of the usual stop text when the system refused the task.
    QString taskFailure;
    std::optional<PendingSessionEnd> sessionEnd;
    // Set while the first-start notice is open, so that a second close does not stack another.
    bool closing = false;
    // Set while the question whether to quit during a run is open.
    bool askingToQuit = false;
    // The stored task when the list does not offer it; kept, and saved back, until the user
    // picks a task.
    std::optional<int> unofferedStoredTask;

    Notifier* notices = nullptr;
    bool unattended = false;
    // Why there is no sound, when nobody was there to read the box that says it.
    QString soundProblem;
    QPointer<QMessageBox> wakeWarning;
};
