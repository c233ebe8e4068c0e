// The main window's construction, run commands and window behaviours.
#include "ui/maindialog.h"
#include "ui/programrow.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "audio/audioengine.h"
#include "dialogs/dialogoptions.h"
#include "dialogs/infodialog.h"
#include "dialogs/windowcolours.h"
#include "scheduler/schedulerlogic.h"
#include "ui/barstyle.h"
#include "ui/dialogwarning.h"
#include "ui/levelvalues.h"
#include "ui/passworddialog.h"
#include "ui/sectionclick.h"
#include "ui/traycommands.h"
#include "ui/windowoutline.h"
#include "ui/notifier.h"
#include "ui/systemmove.h"
#include "ui_maindialog.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

MainDialog::MainDialog(RunEngine& engine, Qt::WindowFlags flags, bool unattended)
    : QDialog(nullptr, flags)
    , runEngine(&engine)
    , unattended(unattended)
{
    lockPassword.clear();
    audioFilePath.clear();
    dragOffset = QPoint(0, 0);

    ui = new Ui::MainDialog;
    ui->setupUi(this);
    colours::paint(this);
    showLevelValue(ui->slider_Cpu);
    showLevelValue(ui->sliderNetwork);
    addProgramRow();
    // Without a frame of its own the window would melt into a light desktop.
    new WindowOutline(this);
    // Drawn from cached frames, so that a repaint is a blit on this thread (see BarStyle).
    auto* barStyle = new BarStyle;
    barStyle->setParent(this);
    for (QProgressBar* bar : { ui->progressBar, ui->cpuBar, ui->netBar })
        bar->setStyle(barStyle);
    showPercentsInTheLanguage();
    keepTextsWhole();
    // A long message (a refusal, a warning) wraps instead of being cut off.
    ui->labelStatus->setWordWrap(true);
    // It shows file names and other programs' words, which are never markup, whatever they
    // look like.
    ui->labelStatus->setTextFormat(Qt::PlainText);
    for (QDateTimeEdit* field : { static_cast<QDateTimeEdit*>(ui->timeEditEvent),
             static_cast<QDateTimeEdit*>(ui->timeEditWakeup),
             static_cast<QDateTimeEdit*>(ui->dateEditEvent) })
        new SectionClick(field);
    stayOnTop = platform::stayOnTopSupport();
    pinAvailable = stayOnTop == platform::StayOnTop::Available;
    showPinAvailability();

    firstStart = globalSettings->getBool(keys::firstStart);
    updateTimeZone();

    onTop = false;
    trayAvailable = false;
    opacityLevel = 4;

    // Paths are typed with forward slashes.
    ui->lineEditFilePath->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\\\]*")), this));

    notices = new Notifier(this);
    bindSoundLibrary();

    // The tray menu is a window of its own for the keyboard: its shortcut letters need to be
    // unique there, not among the main window's.
    //: In the tray icon's menu
    //~ window TrayMenu
    actionRestore = new QAction(tr("&Restore"), this);
    connect(actionRestore, &QAction::triggered, this, &MainDialog::iconRestore);
    //: In the tray icon's menu
    //~ window TrayMenu
    actionQuit = new QAction(tr("&Quit"), this);
    connect(actionQuit, &QAction::triggered, this, &MainDialog::closeProgram);

    connect(ui->buttonMinimize, &QPushButton::clicked, this, &MainDialog::buttonMinimize);
    connect(ui->buttonOnTop, &QPushButton::clicked, this, &MainDialog::buttonOnTop);

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayAvailable = true;
        auto* menu = new QMenu(this);
        menu->addAction(actionRestore);
        menu->addSeparator();
        menu->addAction(actionQuit);
        trayCommands = new TrayCommands(menu, ui->buttonStart, ui->buttonPause, ui->buttonStop,
            [this] { return ui->comboBoxTask->currentText(); });
        trayIcon = new QSystemTrayIcon(this);
        trayIcon->setContextMenu(menu);
        trayIcon->setToolTip(globalSettings->appTitle);
        trayIcon->setIcon(QIcon(QStringLiteral(":/Vesperon/images/window_icon.png")));
        connect(trayIcon, &QSystemTrayIcon::activated, this, &MainDialog::iconActivated);
        notices->setTrayIcon(trayIcon);
    }
    addPresetMenus(trayIcon ? trayIcon->contextMenu() : nullptr);
    // No tray now (a panel that starts after us, a desktop without one) is no preference: this
    // run minimises to the task bar, and "no_trayicon" keeps what the user chose.

    connect(ui->buttonClose, &QPushButton::clicked, this, &MainDialog::closeProgram);
    connect(ui->buttonStart, &QPushButton::clicked, this, &MainDialog::buttonStart);
    connect(ui->buttonStop, &QPushButton::clicked, this, &MainDialog::buttonStop);
    connect(ui->toolButtonLock, &QToolButton::clicked, this, &MainDialog::buttonLock);
    connect(ui->toolButtonInfo, &QToolButton::clicked, this, &MainDialog::buttonInfo);
    connect(ui->toolButtonConfig, &QToolButton::clicked, this, &MainDialog::buttonOptions);
    connect(ui->checkBoxAudio, &QCheckBox::clicked, ui->widgetPathAudio, &QWidget::setVisible);
    connect(ui->checkBoxAudio, &QCheckBox::clicked, this, &MainDialog::updateLayout);
    connect(ui->buttonPathAudio, &QPushButton::clicked, this, &MainDialog::buttonPathAudioClicked);
    connect(ui->buttonDefaultAlarm, &QToolButton::clicked, this,
        &MainDialog::buttonDefaultAlarmClicked);
    connect(ui->buttonPathFile, &QToolButton::clicked, this, &MainDialog::buttonPathFile);
    connect(ui->buttonPause, &QPushButton::clicked, this, &MainDialog::buttonPause);
    connect(ui->comboBoxEvent, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &MainDialog::eventComboChanged);
    connect(ui->comboBoxTask, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &MainDialog::actionComboChanged);
    // Only a pick by the user replaces a stored task the list could not show; refills do not.
    connect(ui->comboBoxTask, qOverload<int>(&QComboBox::activated), this,
        [this] { unofferedStoredTask.reset(); });
    connect(ui->timeEditEvent, &QTimeEdit::timeChanged, this, &MainDialog::followEventTime);
    connect(ui->dateEditEvent, &QDateEdit::dateChanged, this, &MainDialog::eventDatePicked);
    connect(this, &MainDialog::signalProgressbar, ui->progressBar, &QProgressBar::setValue);
    connect(this, &MainDialog::signalStatusLabel, ui->labelStatus,
        [this](const QString& text) { ui->labelStatus->setText(statusLineText(text)); });
    connect(this, &MainDialog::signalTimer, this, &MainDialog::startTimer);

    // What the engine says of its run, the window shows.
    connect(runEngine, &RunEngine::progressChanged, this, &MainDialog::signalProgressbar);
    connect(runEngine, &RunEngine::statusChanged, this, &MainDialog::signalStatusLabel);
    connect(runEngine, &RunEngine::statusChanged, this, [this](const QString& text) {
        statusSource = [this] { return runEngine->statusText(); };
        statusShown = text;
    });
    connect(runEngine, &RunEngine::stateChanged, this, &MainDialog::showRunState);
    connect(runEngine, &RunEngine::remainingChanged, this, &MainDialog::showRemaining);
    connect(runEngine, &RunEngine::remainingTextChanged, this, &MainDialog::showRemainingText);
    connect(runEngine, &RunEngine::warningIssued, this, &MainDialog::showWarnings);
    connect(runEngine, &RunEngine::wakeTimerUnavailable, this,
        &MainDialog::warnWakeTimerUnavailable);
    connect(runEngine, &RunEngine::taskStarting, this, &MainDialog::takeScreenshot);
    connect(runEngine, &RunEngine::taskRefused, this,
        [this](int, const QString& message) { reportRefusal(message); });
    connect(runEngine, &RunEngine::commandRefused, this,
        [this](RunEngine::Caller caller, RunEngine::Command, RunEngine::Refusal refusal) {
            showCommandRefusal(caller, refusal);
        });
    connect(runEngine, &RunEngine::usageSampled, this, [this](int cpu, int net) {
        ui->netBar->setValue(net);
        ui->cpuBar->setValue(cpu);
    });
    connect(runEngine, &RunEngine::bandwidthRaised, ui->spinBoxBandwidth,
        &QDoubleSpinBox::setValue);
    for (QAbstractSlider* slider : { static_cast<QAbstractSlider*>(ui->slider_Cpu),
             static_cast<QAbstractSlider*>(ui->sliderNetwork) })
        connect(slider, &QAbstractSlider::valueChanged, this, &MainDialog::pushUsageLevels);
    connect(ui->spinBoxBandwidth, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &MainDialog::pushUsageLevels);
    connect(ui->checkBoxAutoScale, &QCheckBox::toggled, this, &MainDialog::pushUsageLevels);
    connect(ui->groupBoxCpu, &QGroupBox::toggled, this, &MainDialog::pushUsageLevels);
    connect(ui->groupBoxNetwork, &QGroupBox::toggled, this, &MainDialog::pushUsageLevels);
    // A session-ending task closes the window; the request goes out once the settings are
    // written.
    runEngine->setSessionEnder([this] { return closeProgram(); });
    runEngine->setSettingsSaver([this] { saveNow(); });
    sessionEndForgotten = new QTimer(this);
    sessionEndForgotten->setSingleShot(true);
    sessionEndForgotten->setInterval(30000);
    connect(sessionEndForgotten, &QTimer::timeout, this, [this] { sessionEnding = false; });
    // Windows ends its session with this signal just before it asks the windows to close.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (sessionEnding)
            saveForSessionEnd();
    });
    // The seconds are seen on the window and the notice window; the tray icon's tool tip
    // shows minutes until the last one.
    runEngine->setSecondsWatched([this] {
        return (isVisible() && !isMinimized()) || (noticeWindow && noticeWindow->isVisible());
    });
    runEngine->setMinutesWatched([this] { return trayIcon && trayIcon->isVisible(); });

    // Whoever made the changes that the last end of the program could not save learns here that
    // they are gone.
    if (const std::optional<SaveFailure> unsaved = globalSettings->takeEarlierFailure())
        earlierSaveFailure = [failure = *unsaved] { return failure.laterText(); };
    if (globalSettings->getBool(keys::runEndedWithSession)) {
        // Told once: the next save clears it.
        showStatus([] {
            return tr("The last run ended with the session, before its task was performed.");
        });
    } else if (!soundProblem.isEmpty())
        showStatus([problem = soundProblem] { return problem; });
    else if (earlierSaveFailure && !unattended)
        showStatus(earlierSaveFailure);
    else
        showStatus([] { return tr("Welcome !"); });
    fillCatalogue();
    noticeWindow = new DialogWarning(this);
    connect(noticeWindow, &DialogWarning::stopRequested, this, &MainDialog::buttonStop);
    // A drag moves the window step by step; the notice follows once it has rested this long.
    noticeFollow = new QTimer(this);
    noticeFollow->setSingleShot(true);
    noticeFollow->setInterval(250);
    connect(noticeFollow, &QTimer::timeout, this, &MainDialog::noticeFollowsWindow);

    setVisible(true);
    updateLayout();
    restoreFromSettings();
    show();
    pushUsageLevels();
    runEngine->setShownEvent(currentEventMode());
}

MainDialog::~MainDialog()
{
    stopSound();
    // A run from outside is not the user's choice of run.
    bringBackFormChoices();
    saveToSettings();
    // The engine outlives the window: it reports to the form no more, and asks it nothing.
    disconnect(runEngine, nullptr, this, nullptr);
    runEngine->setSecondsWatched({});
    runEngine->setSessionEnder({});
    runEngine->setSettingsSaver({});
    delete noticeWindow;
    noticeWindow = nullptr;
    delete ui;
}

int MainDialog::currentEventMode() const
{
    return ui->comboBoxEvent->itemData(ui->comboBoxEvent->currentIndex(), Qt::UserRole).toInt();
}

int MainDialog::currentTaskKind() const
{
    return ui->comboBoxTask->itemData(ui->comboBoxTask->currentIndex(), Qt::UserRole).toInt();
}

RunEngine::Run MainDialog::formRun() const
{
    RunEngine::Run run;
    run.event = currentEventMode();
    run.task = currentTaskKind();
    run.seconds = runLengthSeconds(run.event);
    run.timeOfDay = ui->timeEditEvent->time();
    if (run.event == scheduler::TimeOfDay && eventDateChosen)
        run.deadline = scheduler::timeOfDayDeadline(
            ui->dateEditEvent->date(), run.timeOfDay, platform::services().clock->now());
    run.details.executeLine = ui->lineEditFilePath->text();
    run.details.audioFile = audioFilePath;
    run.details.audioFallback = true;
    run.details.wakeUp = ui->checkBoxWakeup->isChecked();
    run.details.wakeTime = ui->timeEditWakeup->time();
    run.details.alarmAfterWake = ui->checkBoxAudio->isChecked();
    run.usage = formUsageLevels();
    run.program = programRow->target();
    return run;
}

RunEngine::UsageLevels MainDialog::formUsageLevels() const
{
    RunEngine::UsageLevels levels;
    levels.cpuChecked = ui->groupBoxCpu->isChecked();
    levels.cpuLevel = ui->slider_Cpu->value();
    levels.netChecked = ui->groupBoxNetwork->isChecked();
    levels.netLevel = ui->sliderNetwork->value();
    levels.bandwidth = ui->spinBoxBandwidth->value();
    levels.autoScale = ui->checkBoxAutoScale->isChecked();
    return levels;
}

void MainDialog::pushUsageLevels()
{
    runEngine->setUsageLevels(formUsageLevels());
}

void MainDialog::buttonStart()
{
    startFromForm(false);
}

void MainDialog::startFromForm(bool unattendedStart)
{
    if (runEngine->isPaused()) {
        runEngine->resume();
        return;
    }
    // A refusal of the previous run stays on the tool tip until now.
    if (trayIcon)
        trayIcon->setToolTip(globalSettings->appTitle);
    const RunEngine::Run run = formRun();
    // Whoever starts a run by hand has seen the form's day.
    if (!unattendedStart && pickedDayNote) {
        pickedDayNote = {};
        if (statusSource)
            showStatus(statusSource);
    }
    startingFromForm = true;
    const RunEngine::Refusal refusal = runEngine->start(
        run, unattendedStart ? RunEngine::Caller::Unattended : RunEngine::Caller::Window);
    startingFromForm = false;
    if (refusal == RunEngine::Refusal::None && run.deadline.isValid())
        pickedDayRun = runEngine->runId();
}

void MainDialog::showCommandRefusal(RunEngine::Caller caller, RunEngine::Refusal refusal)
{
    std::function<QString()> compose = runEngine->lastRefusalComposer();
    if (runEngine->isRunning())
        refusedDuringRun = compose;
    if (caller == RunEngine::Caller::Window) {
        if (refusal == RunEngine::Refusal::Locked) {
            showLockedNotice();
            return;
        }
        if (isVisible() && !isMinimized()) {
            showStatus(std::move(compose));
            return;
        }
    }
    // The tray menu's Start, "-auto", the command line and the bus ask with the status line
    // out of sight: whoever believes the machine will go down must learn that it will not.
    reportRefusal(std::move(compose));
}

void MainDialog::startAuto()
{
    if (unofferedStoredTask) {
        reportRefusal([task = *unofferedStoredTask] {
            return RunEngine::refusalText(RunEngine::Refusal::TaskNotOffered, task);
        });
        return;
    }
    startFromForm(true);
}

void MainDialog::buttonPause()
{
    runEngine->pause();
}

void MainDialog::buttonStop()
{
    if (runEngine->isLocked()) {
        showLockedNotice();
        return;
    }
    stop();
}

void MainDialog::stop()
{
    runEngine->forceStop();
}

void MainDialog::startTimer(bool isStarted)
{
    // The buttons and groups follow the run.
    (void)isStarted;
    showRunState(runEngine->state());
}

void MainDialog::showRunState(RunEngine::State state)
{
    const bool idle = state == RunEngine::State::Idle;
    ui->buttonStart->setEnabled(idle || state == RunEngine::State::Paused);
    ui->buttonPause->setEnabled(
        state == RunEngine::State::Running && runEngine->run().event != scheduler::TimeOfDay);
    ui->buttonStop->setEnabled(!idle);
    ui->groupBoxEvents->setEnabled(idle);
    ui->groupBoxActions->setEnabled(idle);
    if (idle) {
        noticeWindow->setVisible(false);
        if (trayIcon)
            trayIcon->setToolTip(globalSettings->appTitle);
    }
    if (state == RunEngine::State::Finished || state == RunEngine::State::Performing)
        noticeWindow->setVisible(false);
    const bool running = runEngine->isRunning();
    if (!running || !signalledRunning)
        refusedDuringRun = {};
    if (running && !signalledRunning) {
        // A run the user starts from the form makes its choices the user's own.
        if (startingFromForm)
            keptChoices.reset();
        else
            showOutsideRun(runEngine->run());
    }
    if (idle)
        bringBackFormChoices();
    if (!running && pickedDayRun != 0)
        pickedDayRunEnded();
    if (running != signalledRunning) {
        signalledRunning = running;
        emit signalTimer(running);
    }
}

void MainDialog::showRemaining(qint64 remainingMs)
{
    // Each widget is touched only when what it shows changes: once a second for the texts.
    if (noticeWindow->isVisible() && scheduler::noticeShowsSeconds(remainingMs))
        noticeWindow->setSeconds(remainingMs / 1000);
    if (scheduler::noticeHides(remainingMs) && noticeWindow->isVisible())
        noticeWindow->setVisible(false);
}

void MainDialog::showRemainingText(const QString& text)
{
    if (!trayIcon)
        return;
    (void)text;
    // Rewritten once a minute, not once a second: through a StatusNotifierItem tray each
    // rewrite also wakes the desktop's tray host.
    QString tip = globalSettings->appTitle + QLatin1Char('\n')
        + scheduler::trayRunText(taskText(runEngine->run().task), runEngine->deadline(),
            platform::services().clock->now(), runEngine->remainingMs());
    if (refusedDuringRun)
        tip += QLatin1Char('\n') + refusedDuringRun();
    if (trayIcon->toolTip() != tip)
        trayIcon->setToolTip(tip);
}

void MainDialog::showWarnings(qint64 remainingMs)
{
    if (!globalSettings->getBool(keys::noBalloonWarning)) {
        const qint64 seconds = remainingMs / 1000;
        // The seconds left were the display-time hint, which Windows raises to its minimum
        // of ten seconds; other trays take it literally and flash the balloon.
        notices->notify(tr("Warning!"),
            tr("Vesperon will perform task in less than:") + QLatin1Char(' ')
                + scheduler::durationText(seconds),
            Notifier::Kind::Information, qMax(int(seconds), Notifier::kReadableMs));
    }
    if (!globalSettings->getBool(keys::noOverlayWarning)) {
        noticeWindow->setTask(taskText(runEngine->run().task));
        placeNotice();
        noticeWindow->setVisible(true);
    }
}

void MainDialog::warnWakeTimerUnavailable(const QString& text)
{
    // The first tick rewrites the status line, and the tray icon is hidden while the window
    // shows: a box that does not hold the run up stays until someone has read it.
    if (!wakeWarning) {
        wakeWarning
            = new QMessageBox(QMessageBox::Warning, tr("Warning!"), text, QMessageBox::Ok, this);
        wakeWarning->setAttribute(Qt::WA_DeleteOnClose);
        wakeWarning->setWindowModality(Qt::NonModal);
    }
    wakeWarning->show();
    wakeWarning->raise();
    notices->notify(tr("Warning!"), text, Notifier::Kind::Warning);
}

// Nobody may be watching: the refusal stays on the tool tip until the next Start, and goes to
// the tray's balloon or the desktop's notices too.
void MainDialog::reportRefusal(const QString& text)
{
    // The engine's own status says it again in another language; any other text stays as it is.
    if (text == runEngine->statusText())
        reportRefusal([this] { return runEngine->statusText(); });
    else
        reportRefusal([text] { return text; });
}

void MainDialog::reportRefusal(std::function<QString()> compose)
{
    showStatus(std::move(compose));
    if (trayIcon)
        trayIcon->setToolTip(globalSettings->appTitle + QLatin1Char('\n') + statusShown);
    notices->notify(tr("Warning!"), statusShown, Notifier::Kind::Refusal);
}

bool MainDialog::closeProgram()
{
    if (!close())
        return false;
    // A window hidden in the tray closes without ending the event loop.
    QCoreApplication::quit();
    return true;
}

void MainDialog::quitFromOutside()
{
    // The first start's notice waits for an exit with somebody there, as after "-auto".
    unattended = true;
    closeProgram();
}

void MainDialog::saveForSessionEnd()
{
    sessionEnding = true;
    sessionEndForgotten->start();
    globalSettings->setBool(keys::runEndedWithSession, isRunning());
    saveNow();
}

void MainDialog::endWithSession()
{
    saveForSessionEnd();
    sessionEndForgotten->stop();
    // Not quit(): that would ask the windows to close, and a locked one would refuse.
    QCoreApplication::exit(0);
}

void MainDialog::showLockedNotice()
{
    QMessageBox::information(this, tr("Please note:"),
        tr("Vesperon has been locked. To get full access to the program, "
           "press the <b>Unlock</b>-Button in the toolbar and enter the "
           "correct password."),
        QMessageBox::Ok);
}

// --- window behaviours of a window without a system title bar --------------------------------

void MainDialog::buttonMinimize()
{
    if (globalSettings->getBool(keys::noTrayicon) || !trayIcon) {
        showMinimized();
        return;
    }
    placeBeforeTray = frameGeometry().topLeft();
    hide();
    trayIcon->show();
    if (firstStart) {
        notices->notify(tr("First start notice!"),
            tr("Vesperon has been minimized to a trayicon right here, you can "
               "change this behaviour in the option dialog."),
            Notifier::Kind::Information, 25000);
        firstStart = false;
    }
}

void MainDialog::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    const bool comingBack = isHidden();
    if (!comingBack)
        placeBeforeTray = frameGeometry().topLeft();
    // A window once minimised through the task bar may keep that state while hidden here;
    // shown with it, it would stay out of sight with the tray icon gone.
    if (comingBack)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    setVisible(comingBack);
    if (comingBack)
        keepPlace();
    if (trayIcon)
        trayIcon->setVisible(isHidden());
    ui->buttonStop->setFocus();
}

void MainDialog::keepPlace()
{
    // The window system would map the window where it last placed it itself, which is not where
    // the user dragged it; Qt takes the place it already has for granted and asks for nothing.
    // The place is asked for again, past that shortcut.
    if (!placeBeforeTray || !windowHandle())
        return;
    windowHandle()->setFramePosition(*placeBeforeTray);
    move(*placeBeforeTray);
}

void MainDialog::placeNotice()
{
    QSize size = noticeWindow->sizeHint();
    // The frame is known once the notice has been shown; until then a title bar's worth,
    // unless it asked for none.
    const QSize frame = noticeWindow->frameGeometry().size() - noticeWindow->geometry().size();
    if (!frame.isEmpty())
        size += frame;
    else if (!noticeWindow->windowFlags().testFlag(Qt::FramelessWindowHint))
        size += QSize(8, 32);
    const bool inSight = isVisible() && !isMinimized();
    QRect window;
    QRect keepClear;
    if (inSight) {
        window = frameGeometry();
        for (QWidget* button : { static_cast<QWidget*>(ui->buttonStart),
                 static_cast<QWidget*>(ui->buttonPause), static_cast<QWidget*>(ui->buttonStop) })
            keepClear |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    const QRect tray = trayIcon && trayIcon->isVisible() ? trayIcon->geometry() : QRect();
    noticeFromWindow = window;
    noticeFromTray = tray;
    QScreen* where = inSight ? screen() : QGuiApplication::screenAt(tray.center());
    if (!where)
        where = QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect place = DialogWarning::placement(
        size, window, keepClear, tray, where->availableGeometry());
    noticeWindow->move(place.topLeft());
}

void MainDialog::noticeFollowsWindow()
{
    if (!noticeWindow->isVisible())
        return;
    const bool inSight = isVisible() && !isMinimized();
    const QRect window = inSight ? frameGeometry() : QRect();
    const QRect tray = trayIcon && trayIcon->isVisible() ? trayIcon->geometry() : QRect();
    // An icon the tray host has not taken in yet lies at the screen's origin; the corner it
    // will show in is known a moment later.
    if (!inSight && !tray.isEmpty() && tray.topLeft().isNull() && noticeTrayWaits-- > 0) {
        noticeFollow->start();
        return;
    }
    // A notice the user moved aside stays there until the window itself moves.
    if (window == noticeFromWindow && tray == noticeFromTray)
        return;
    placeNotice();
}

void MainDialog::iconRestore()
{
    if (trayIcon)
        trayIcon->hide();
    showNormal();
    keepPlace();
    if (ui->buttonPause->isEnabled())
        ui->buttonPause->setFocus();
    if (ui->buttonStop->isEnabled())
        ui->buttonStop->setFocus();
}

QString MainDialog::pinUnavailableText() const
{
    if (stayOnTop == platform::StayOnTop::NotOnWayland)
        return tr("Staying on top is not available: on Wayland a program cannot keep its window "
                  "above the others.");
    return tr("Staying on top is not available: the window manager offers no way to keep a "
              "window above the others.");
}

void MainDialog::showPinAvailability()
{
    if (pinAvailable)
        return;
    // A pin that does nothing would leave the user believing the window stays in sight.
    ui->buttonOnTop->setChecked(false);
    ui->buttonOnTop->setEnabled(false);
    ui->buttonOnTop->setToolTip(pinUnavailableText());
}

void MainDialog::buttonOnTop()
{
    if (!pinAvailable) {
        ui->buttonOnTop->setChecked(false);
        return;
    }
    onTop = !onTop;
    setWindowFlags(windowFlags() ^ Qt::WindowStaysOnTopHint);
    show();
    raise();
}

void MainDialog::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setToolTipsVisible(true);
    QList<QAction*> actions;
    const char* const levels[] = { "25%", "50%", "75%", "100%" };
    for (int i = 0; i < 4; ++i) {
        auto* action = new QAction(tr("Opacity: ") + QLatin1String(levels[i]), this);
        action->setCheckable(true);
        action->setData(i);
        action->setChecked(opacityLevel == i + 1);
        actions << action;
        menu.addAction(action);
    }
    menu.addSeparator();
    auto* pin = new QAction(tr("Stay on Top"), this);
    pin->setCheckable(true);
    pin->setData(4);
    pin->setChecked(onTop);
    if (!pinAvailable) {
        pin->setEnabled(false);
        pin->setToolTip(pinUnavailableText());
    }
    actions << pin;
    menu.addAction(pin);

    if (QAction* chosen = menu.exec(event->globalPos())) {
        const int data = chosen->data().toInt();
        if (data >= 0 && data < 4) {
            opacityLevel = data + 1;
            setWindowOpacity(opacityLevel * 0.25);
        } else if (data == 4 && pinAvailable) {
            setWindowFlags(windowFlags() ^ Qt::WindowStaysOnTopHint);
            onTop = !onTop;
            show();
            raise();
            ui->buttonOnTop->setChecked(onTop);
        }
    }
    qDeleteAll(actions);
}

void MainDialog::keyPressEvent(QKeyEvent* event)
{
    // No key closes or hides the window; Escape included.
    event->ignore();
}

void MainDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        // Where the window system moves the window itself it follows the pointer until the
        // button is released; on Wayland that is the only way a window moves at all.
        systemMove = startSystemMove(windowHandle());
        event->accept();
    }
}

void MainDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        if (!systemMove)
            move(event->globalPosition().toPoint() - dragOffset);
        event->accept();
    }
}

bool MainDialog::confirmQuitDuringRun()
{
    if (isHidden()) {
        show();
        if (trayIcon)
            trayIcon->hide();
    }
    QMessageBox box(QMessageBox::Question, globalSettings->appTitle,
        tr("A task is scheduled. Quit Vesperon and cancel it?"), QMessageBox::NoButton, this);
    QPushButton* quit = box.addButton(tr("Quit"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(tr("Keep running"), QMessageBox::RejectRole);
    // Enter and Escape keep the run: only a deliberate click cancels it.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == quit;
}

void MainDialog::closeEvent(QCloseEvent* event)
{
    if (closing) {
        event->ignore();
        return;
    }
    // Nobody may be there to answer, and the session would wait for the answer.
    if (sessionEnding) {
        event->accept();
        return;
    }
    // A scheduled task must not vanish with a stray click on the close box. The run goes on
    // while the question is open; a task that ends the session meanwhile closes the window
    // without waiting for the answer.
    if (askingToQuit && !pendingSessionEnd()) {
        event->ignore();
        return;
    }
    if (!isLocked() && isRunning() && !pendingSessionEnd()) {
        askingToQuit = true;
        const bool quit = confirmQuitDuringRun();
        askingToQuit = false;
        if (!quit && !pendingSessionEnd()) {
            event->ignore();
            return;
        }
    }
    if (!runEngine->isLocked()) {
        // The notice must come while the event loop still runs, so that it really waits for
        // the user. A run that ends the session has nobody to read it: the machine would wait
        // for a click before going down, so it is left for the next normal exit.
        // An unattended first start showed no first-start dialog either; both wait for the
        // next start with somebody there, and "first_start" stays set for it.
        if (!pendingSessionEnd() && !unattended && globalSettings->getBool(keys::firstStart)) {
            closing = true;
            // The run ends with the window; it must not reach its task behind the notice.
            // Without one there is nothing to stop, and the status line must not say so.
            if (runEngine->state() != RunEngine::State::Idle)
                runEngine->forceStop();
            showFirstStartNotice();
            closing = false;
        }
        event->accept();
        return;
    }
    if (isHidden()) {
        show();
        if (trayIcon)
            trayIcon->hide();
    }
    showLockedNotice();
    event->ignore();
}

void MainDialog::showPercentsInTheLanguage()
{
    for (QProgressBar* bar : { ui->progressBar, ui->cpuBar, ui->netBar })
        bar->setFormat(percentText(QStringLiteral("%p")));
}

void MainDialog::changeEvent(QEvent* event)
{
    event->accept();
    if (event->type() == QEvent::LanguageChange) {
        showPercentsInTheLanguage();
        updateTimeZone();
        retranslateAll();
        fillCatalogue();
    }
    QDialog::changeEvent(event);
}

bool MainDialog::event(QEvent* event)
{
    // Every new status text asks for a new layout; that is the moment to see whether it still
    // fits on the lines it has.
    if (event->type() == QEvent::LayoutRequest && ui)
        fitStatusLine();
    // Back in sight after a time nobody watched the seconds: show them as they are now.
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange)
        && runEngine) {
        runEngine->refresh();
        // The refresh timer does not count a sleep of the machine; the day may be stale, and a
        // picked one gone.
        if (runEngine->state() == RunEngine::State::Idle)
            pickedDayDue();
    }
    // The notice was placed beside the window or in the tray's corner; wherever the window goes
    // now, the notice must not end up over its buttons.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        if (noticeWindow && noticeWindow->isVisible()) {
            noticeTrayWaits = 20;
            noticeFollow->start();
        }
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void MainDialog::fitStatusLine()
{
    QLabel* status = ui->labelStatus;
    const int needed = status->heightForWidth(status->width());
    if (needed <= 0 || needed == status->minimumHeight())
        return;
    status->setMinimumHeight(needed);
    updateLayout();
}

void MainDialog::keepTextsWhole()
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        QVariant formMinimum = widget->property("formMinimumWidth");
        if (!formMinimum.isValid()) {
            formMinimum = widget->minimumWidth();
            widget->setProperty("formMinimumWidth", formMinimum);
        }
        // A spin box's minimum hint leaves room for a few characters only, which cuts the unit
        // off an ordinary value; its size hint fits the widest value with its unit.
        if (qobject_cast<QAbstractSpinBox*>(widget))
            widget->setMinimumWidth(qMax(formMinimum.toInt(), widget->sizeHint().width()));
        else if (formMinimum.toInt() > 0)
            widget->setMinimumWidth(qMax(formMinimum.toInt(), widget->minimumSizeHint().width()));
    }
}

void MainDialog::showStatus(std::function<QString()> compose)
{
    statusShown = compose();
    statusSource = std::move(compose);
    ui->labelStatus->setText(statusLineText(statusShown));
}

QString MainDialog::statusLineText(const QString& text) const
{
    // Another program's words in a refusal may hold a path or a bus name longer than the window
    // is wide; they wrap like the rest instead of widening the window.
    QString shown = scheduler::withWrapChances(text);
    if (refusedDuringRun) {
        const QString refusal = refusedDuringRun();
        if (refusal != text)
            shown += QLatin1Char('\n') + scheduler::withWrapChances(refusal);
    }
    // An unattended start says at once what its run does, so the settings the last end of the
    // program lost stay told under it, for whoever comes back to the window.
    if (unattended && earlierSaveFailure)
        shown += QLatin1Char('\n') + scheduler::withWrapChances(earlierSaveFailure());
    if (pickedDayNote)
        shown += QLatin1Char('\n') + scheduler::withWrapChances(pickedDayNote());
    // An unattended run without sound keeps saying so under whatever else the status line
    // says, for whoever comes back to the window.
    if (soundProblem.isEmpty())
        return shown;
    return shown + QLatin1Char('\n') + tr("Audio output will not be available!");
}

void MainDialog::retranslateAll()
{
    retranslatePresetMenus();
    // The form would leave the status line empty: it says what it said, in the new language,
    // or as it stood when it was written by some other way.
    const QString shown = ui->labelStatus->text();
    ui->retranslateUi(this);
    if (statusSource && shown == statusLineText(statusShown))
        showStatus(statusSource);
    else
        ui->labelStatus->setText(shown);
    // The form names the lock button for an unlocked window.
    if (runEngine->isLocked())
        ui->toolButtonLock->setText(tr("Unlock"));
    showPinAvailability();
    if (noticeWindow) {
        // The task's name is one of the list's texts, not the notice's own.
        if (noticeWindow->isVisible())
            noticeWindow->setTask(taskText(runEngine->run().task));
        noticeWindow->retranslateUi();
        // Another language is another width: the notice may now reach over the buttons.
        if (noticeWindow->isVisible())
            placeNotice();
    }
    if (audioFilePath == QLatin1String("default"))
        showBuiltInAlarm();
    else if (audioFileMissing)
        ui->buttonPathAudio->setToolTip(missingAudioFileText(audioFilePath));
    updateLayout();
}

void MainDialog::buttonLock()
{
    // A framed window with a title, so that it reads as a question of its own and not as a
    // patch of the main window; pinned on top when the window is.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint;
    if (windowFlags() & Qt::WindowStaysOnTopHint)
        flags |= Qt::WindowStaysOnTopHint;

    // Whichever way the dialog closes, the text in its fields counts.
    if (runEngine->isLocked()) {
        PasswordDialog dialog(PasswordDialog::Unlocking, lockPassword, this, flags);
        dialog.exec();
        runEngine->setLocked(dialog.password() != lockPassword);
        if (!runEngine->isLocked()) {
            lockPassword.clear();
            ui->toolButtonLock->setText(tr("Lock"));
            ui->toolButtonLock->setIcon(QIcon(QStringLiteral(":/Vesperon/images/key-32x32.png")));
        }
    } else {
        PasswordDialog dialog(PasswordDialog::Locking, QString(), this, flags);
        dialog.exec();
        const QString password = dialog.password();
        if (!password.isEmpty()) {
            lockPassword = password;
            ui->toolButtonLock->setText(tr("Unlock"));
            ui->toolButtonLock->setIcon(QIcon(QStringLiteral(":/Vesperon/images/lock-24x24.png")));
            runEngine->setLocked(true);
        }
    }
    updateLayout();
}

void MainDialog::buttonInfo()
{
    // Open whether or not the window is locked: the page changes nothing.
    InfoDialog dialog(
        this, Qt::CustomizeWindowHint | Qt::WindowTitleHint, runEngine->unofferedTaskNotes());
    dialog.exec();
}

void MainDialog::buttonOptions()
{
    if (runEngine->isLocked()) {
        showLockedNotice();
        return;
    }

    // Kept by identifier: a language change in the dialog refills both lists, and a capability
    // that came or went meanwhile would shift the positions under a running countdown.
    const QVariant eventChoice = ui->comboBoxEvent->currentData(Qt::UserRole);
    const QVariant taskChoice = ui->comboBoxTask->currentData(Qt::UserRole);
    {
        // A title bar with the title alone: no system menu, no close button.
        DialogOptions dialog(this, Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog.show();
        dialog.exec();
    }

    setSoundVolume(globalSettings->getInt(keys::audioVolume));

    for (auto [combo, choice] : { std::pair { ui->comboBoxEvent, eventChoice },
             std::pair { ui->comboBoxTask, taskChoice } }) {
        const int index = combo->findData(choice, Qt::UserRole);
        combo->setCurrentIndex(index >= 0 ? index : 0);
    }
    retranslateAll();
    updateTimeZone();
}

void MainDialog::buttonPathFile()
{
    // The desktop folder has its own, sometimes translated, name; not every home has one.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select file"), folder);
    if (!path.isEmpty() && QFile::exists(path))
        ui->lineEditFilePath->setText(path);
}
