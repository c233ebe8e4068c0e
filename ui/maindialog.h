// The main window and the scheduler's controller.
#pragma once

#include "platform/platform.h"
#include "scheduler/runengine.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class AudioEngine;
class DialogWarning;
class Notifier;
class QAction;
class QLocale;
class QMenu;
class QToolButton;
class TrayCommands;
class ProgramRow;
class AwayRow;
class QMessageBox;
class QTimer;

namespace Ui {
class MainDialog;
}

class MainDialog : public QDialog {
    Q_OBJECT

public:
    // A front end of `engine`, which is built before the window and outlives it.
    // `unattended`: started by "-auto", with nobody there to answer a box; what would have
    // asked goes to the status line and the desktop's notices instead.
    explicit MainDialog(
        RunEngine& engine, Qt::WindowFlags flags = Qt::WindowFlags(), bool unattended = false);
    ~MainDialog() override;

    // The session end a performed task asked for. It is sent by the caller once the window is
    // gone and the settings are on disk, so that nothing is lost to the shutdown.
    using PendingSessionEnd = RunEngine::PendingSessionEnd;
    std::optional<PendingSessionEnd> pendingSessionEnd() const
    {
        return runEngine->pendingSessionEnd();
    }
    // The run itself; the window is one of its callers.
    RunEngine* engine() const { return runEngine; }

    Ui::MainDialog* form() const { return ui; }
    DialogWarning* notice() const { return noticeWindow; }
    QSystemTrayIcon* tray() const { return trayIcon; }
    AudioEngine* audioEngine() const { return runEngine->audio(); }
    // Messages for a user who may not be watching: tray balloon or desktop notice.
    Notifier* notifier() const { return notices; }
    bool isRunning() const { return runEngine->isRunning(); }
    bool isPaused() const { return runEngine->isPaused(); }
    bool isLocked() const { return runEngine->isLocked(); }
    bool isPinAvailable() const { return pinAvailable; }
    bool isOnTop() const { return onTop; }
    bool hasWarned() const { return runEngine->hasWarned(); }
    qint64 remainingTime() const { return runEngine->remainingMs(); }
    qint64 totalTime() const { return runEngine->totalMs(); }
    // The 100 ms tick, and the single shot that lands the last tick of a run on its deadline.
    const QTimer* ticker() const { return runEngine->ticker(); }
    const QTimer* lastTicker() const { return runEngine->lastTicker(); }

    // Quit asked from outside (the bus), once the run is stopped: ends the program as the tray's
    // Quit does, saving the settings, with no question or notice for anybody at the screen.
    void quitFromOutside();

    // Start from the "-auto" switch: unlike a click on Start, nobody has looked at the form, so
    // a stored task this machine does not offer must not turn into whatever the list shows.
    void startAuto();

    void takeScreenshot();
    void fillCatalogue();
    // The When a program ends row, in the event group below the Usage rows.
    void addProgramRow();
    // Saved choices: the toolbar's menu and the tray's submenu (with `trayMenu`), filled each
    // time they open. startPreset() starts one by name, as the bus and --preset do; false when
    // it did not start (the reason is on the status line, the tool tip and a notice).
    void addPresetMenus(QMenu* trayMenu);
    void retranslatePresetMenus();
    void fillPresetMenu(QMenu* menu, bool withEditing);
    bool startPreset(const QString& name, RunEngine::Caller caller = RunEngine::Caller::Unattended);
    void savePreset();
    void deletePreset(const QString& name);
    void restoreFromSettings();
    void saveToSettings();
    // Writes the window's choices and the settings file now, leaving the window as it is.
    void saveNow();
    // The session is about to end around the program (the session manager asked, Windows is
    // logging off): everything is saved, with a note when a run is still on, and closing asks
    // nothing for a while, so that no question holds the end back. Asked again when the end
    // comes; a session end that was called off is forgotten after half a minute.
    void saveForSessionEnd();
    // Saves as above and ends the program without a question, locked or not: a termination
    // signal came.
    void endWithSession();
    // The one-time donation notice, then the donation page; shown on the first normal close.
    void showFirstStartNotice();
    void playAlarm();
    bool setAudioFile(const QString& path);
    // A stored choice of alarm file (the settings, the form's choices coming back): kept unless
    // the sound library can read it and says it is no sound. A file not there now, as on a drive
    // not mounted yet, stays chosen, and the built-in alarm stands in while it is missing;
    // `tell` says so on the status line and as a notice.
    void restoreAudioFile(const QString& path, bool tell);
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
    // The run the form describes.
    RunEngine::Run formRun() const;
    RunEngine::UsageLevels formUsageLevels() const;
    void pushUsageLevels();
    // The Time of day event's day: the one picked, or the next day the time comes.
    QDate nextEventDate() const;
    // Invalid when no day is picked.
    QDate chosenEventDate() const;
    void setEventDate(const QDate& date);
    void followEventTime();
    void eventDatePicked(const QDate& date);
    // How a picked day ends: its run ended (performed, stopped, refused), or its moment went by
    // with no run.
    enum class PickedDayEnd { Used, Missed };
    void dropPickedDay(PickedDayEnd how);
    void dropPickedDayIfGone();
    void pickedDayDue();
    void pickedDayRunEnded();
    void updateEventDateFormat();
    // Widens the date field's calendar pop-up for the weekday names of `locale`.
    void fitCalendarHeader(const QLocale& locale);

    // The form's run choices: kept aside while the form shows a run started from outside.
    struct FormChoices {
        int eventIndex = 0;
        int taskIndex = 0;
        std::array<int, 4> full {};
        QTime eventTime;
        // Invalid: the day follows the time.
        QDate eventDate;
        int idleSeconds = 0;
        RunEngine::UsageLevels usage;
        QString executeLine;
        QString audioFile;
        bool wakeUp = false;
        QTime wakeTime;
        bool alarmAfterWake = false;
    };
    FormChoices formChoices() const;
    void showChoices(const FormChoices& choices);
    void showOutsideRun(const RunEngine::Run& run);
    void bringBackFormChoices();
    // What the window shows of the engine's run.
    void showRunState(RunEngine::State state);
    void showRemaining(qint64 remainingMs);
    void showRemainingText(const QString& text);
    void showWarnings(qint64 remainingMs);
    void warnWakeTimerUnavailable(const QString& text);
    void stopSound();
    // 0..255, applied to the sound playing now and to every later one.
    void setSoundVolume(int volume);
    // Widens the widgets whose translated text needs more than the form's minimum width.
    void keepTextsWhole();
    // Gives the status line the lines its text needs, and the window the height for them.
    void fitStatusLine();
    QString pinUnavailableText() const;
    void showPinAvailability();
    void bindSoundLibrary();
    // The alarm button's text and tool tip for the built-in alarm, in the language of the moment.
    void showBuiltInAlarm();
    // Closes the window and ends the program, unless the window refuses (locked).
    bool closeProgram();
    void keepPlace();
    // Asks whether to quit a window whose run is still to come; true for Quit.
    bool confirmQuitDuringRun();
    // Where the countdown notice goes before it is shown.
    void placeNotice();
    // Places a notice on show again once the window has come to rest after a move, or has
    // gone to or come back from the tray: not while it is still on its way.
    void noticeFollowsWindow();
    // A refused command, from whichever front end: said where the caller looks, and where a
    // user who was not watching finds it.
    void showCommandRefusal(RunEngine::Caller caller, RunEngine::Refusal refusal);
    // A refused task, whenever the refusal arrives: status line, tool tip until the next
    // Start, and a message for whoever is not watching.
    void reportRefusal(const QString& text);
    void reportRefusal(std::function<QString()> compose);
    // Start with the form's run; an unattended start has nobody watching the status line.
    void startFromForm(bool unattendedStart);
    // Shows a status text and keeps the way to compose it for a language change.
    void showStatus(std::function<QString()> compose);
    // The alarm file on its button; a `missing` one says so in the tool tip.
    void showAudioFile(const QString& path, bool missing);
    static QString missingAudioFileText(const QString& path);
    // The bars' "35 %" as the language writes it.
    void showPercentsInTheLanguage();
    // `text` as the status line shows it.
    QString statusLineText(const QString& text) const;

    RunEngine* runEngine = nullptr;
    Ui::MainDialog* ui = nullptr;
    DialogWarning* noticeWindow = nullptr;
    QTimer* noticeFollow = nullptr;
    // What the notice's place was worked out from: the window's frame (empty while it is out of
    // sight) and the tray icon's place. The notice moves only when one of them has changed.
    QRect noticeFromWindow;
    QRect noticeFromTray;
    // Checks left for a tray host that has not yet taken the icon in.
    int noticeTrayWaits = 0;
    QAction* actionRestore = nullptr;
    QAction* actionQuit = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    TrayCommands* trayCommands = nullptr;
    // The When a program ends event's row, below the event list.
    ProgramRow* programRow = nullptr;
    // The When the user is away event's row.
    AwayRow* awayRow = nullptr;
    QToolButton* presetButton = nullptr;
    QMenu* trayPresetMenu = nullptr;
    QString lockPassword;
    QString audioFilePath;
    bool trayAvailable = false;
    bool firstStart = false;
    bool onTop = false;
    // Whether the window system lets the window keep itself above others; the pin is shown
    // disabled, saying why, where it does not.
    bool pinAvailable = true;
    platform::StayOnTop stayOnTop = platform::StayOnTop::Available;
    int opacityLevel = 4;
    QPoint dragOffset;
    // Where the window stood when it went into the tray; it comes back there.
    std::optional<QPoint> placeBeforeTray;
    // The window system moves the window during the drag begun by the last press.
    bool systemMove = false;

    // Set while the first-start notice is open, so that a second close does not stack another.
    bool closing = false;
    // A session end is under way: the window closes without a question.
    bool sessionEnding = false;
    QTimer* sessionEndForgotten = nullptr;
    // Set while the question whether to quit during a run is open.
    bool askingToQuit = false;
    // What signalTimer last said, so that it speaks only of a change.
    bool signalledRunning = false;
    // Set while Start hands the form's run to the engine; any other start came from outside.
    bool startingFromForm = false;
    // The user's choices while the form shows a run from outside.
    std::optional<FormChoices> keptChoices;
    // The stored task when the list does not offer it; kept, and saved back, until the user
    // picks a task.
    std::optional<int> unofferedStoredTask;
    // Whether the user picked the Time of day event's day; otherwise it follows the time.
    bool eventDateChosen = false;
    QTimer* eventDateRefresh = nullptr;
    // The runId() of the window's run that waits for the picked day; 0 for none.
    quint64 pickedDayRun = 0;
    // That the picked day is gone, until the next Start from the window.
    std::function<QString()> pickedDayNote;

    Notifier* notices = nullptr;
    bool unattended = false;
    // Why there is no sound, when nobody was there to read the box that says it.
    QString soundProblem;
    // The alarm file chosen and not found when it was restored.
    bool audioFileMissing = false;
    // That the settings could not be saved when the program last ended, when it was noted.
    std::function<QString()> earlierSaveFailure;
    // A refusal that came while a run is on: the run's time takes the status line from it within
    // a second, so it stays told under the time (and in the tool tip) while that run lasts.
    std::function<QString()> refusedDuringRun;
    // How the status line's text was composed, and what that gave.
    std::function<QString()> statusSource;
    QString statusShown;
    QPointer<QMessageBox> wakeWarning;
};
