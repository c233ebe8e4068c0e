// The main window's construction, run commands and window behaviours.
#include "ui/maindialog.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "audio/audioengine.h"
#include "dialogs/dialogoptions.h"
#include "dialogs/infodialog.h"
#include "monitors/cpuusagemeter.h"
#include "monitors/networkusagemeter.h"
#include "scheduler/schedulerlogic.h"
#include "ui/barstyle.h"
#include "ui/dialogwarning.h"
#include "ui/levelvalues.h"
#include "ui/passworddialog.h"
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

MainDialog::MainDialog(Qt::WindowFlags flags, bool unattended)
    : QDialog(nullptr, flags)
    , unattended(unattended)
{
    cpuMeter = new CpuUsageMeter(platform::services().processorTimes, platform::services().clock);
    netMeter = new NetworkUsageMeter(platform::services().interfaces);
    audio = std::make_unique<AudioEngine>();
    lockPassword.clear();
    audioFilePath.clear();
    dragOffset = QPoint(0, 0);

    ui = new Ui::MainDialog;
    ui->setupUi(this);
    showLevelValue(ui->slider_Cpu);
    showLevelValue(ui->sliderNetwork);
    // Without a frame of its own the window would melt into a light desktop.
    new WindowOutline(this);
    // Drawn from cached frames, so that a repaint is a blit on this thread (see BarStyle).
    auto* barStyle = new BarStyle;
    barStyle->setParent(this);
    for (QProgressBar* bar : { ui->progressBar, ui->cpuBar, ui->netBar })
        bar->setStyle(barStyle);
    keepTextsWhole();
    // A long message (a refusal, a warning) wraps instead of being cut off.
    ui->labelStatus->setWordWrap(true);
    stayOnTop = platform::stayOnTopSupport();
    pinAvailable = stayOnTop == platform::StayOnTop::Available;
    showPinAvailability();

    firstStart = globalSettings->getBool(keys::firstStart);
    updateTimeZone();

    warned = false;
    running = false;
    locked = false;
    onTop = false;
    trayAvailable = false;
    paused = false;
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
    connect(this, &MainDialog::signalProgressbar, ui->progressBar, &QProgressBar::setValue);
    connect(this, &MainDialog::signalStatusLabel, ui->labelStatus, &QLabel::setText);
    connect(this, &MainDialog::signalTimer, this, &MainDialog::startTimer);

    // Started and stopped by updateTickTimer() as runs and event modes need it.
    tickTimer = new QTimer(this);
    connect(tickTimer, &QTimer::timeout, this, &MainDialog::update);
    tickTimer->setInterval(100);
    lastTickTimer = new QTimer(this);
    lastTickTimer->setSingleShot(true);
    lastTickTimer->setTimerType(Qt::PreciseTimer);
    connect(lastTickTimer, &QTimer::timeout, this, &MainDialog::update);

    ui->labelStatus->setText(soundProblem.isEmpty() ? tr("Welcome !") : soundProblem);
    fillCatalogue();
    noticeWindow = new DialogWarning(this);
    connect(noticeWindow, &DialogWarning::stopRequested, this, &MainDialog::buttonStop);

    setVisible(true);
    updateLayout();
    restoreFromSettings();
    show();
    updateTickTimer();
}

MainDialog::~MainDialog()
{
    tickTimer->stop();
    lastTickTimer->stop();
    stopSound();
    saveToSettings();
    delete noticeWindow;
    noticeWindow = nullptr;
    delete cpuMeter;
    cpuMeter = nullptr;
    delete netMeter;
    netMeter = nullptr;
    audio.reset();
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

void MainDialog::buttonStart()
{
    const int mode = currentEventMode();
    ui->buttonPause->setEnabled(mode != scheduler::TimeOfDay);
    ui->buttonStop->setEnabled(true);
    ui->buttonStart->setEnabled(false);
    ui->groupBoxEvents->setEnabled(false);
    ui->groupBoxActions->setEnabled(false);

    if (paused) {
        paused = false;
    } else {
        const QDateTime now = platform::services().clock->now();
        timeOfDayDeadline = mode == scheduler::TimeOfDay
            ? scheduler::timeOfDayDeadline(ui->timeEditEvent->time(), now)
            : QDateTime();
        const qint64 length = timeOfDayDeadline.isValid()
            ? scheduler::msecsUntil(now, timeOfDayDeadline)
            : qint64(runLengthSeconds(mode)) * 1000;
        remainingMs = length;
        totalMs = length;
        warned = false;
        // A refusal of the previous run stays on the tool tip until now.
        if (trayIcon)
            trayIcon->setToolTip(globalSettings->appTitle);
        emit signalTimer(true);
        warnIfWakeTimerUnavailable();
    }
    tickClock.start();
    scheduleLastTick();
}

void MainDialog::startAuto()
{
    if (unofferedStoredTask) {
        ui->labelStatus->setText(
            tr("Not started: the task \"%1\" is not available on this machine.")
                .arg(taskText(*unofferedStoredTask)));
        return;
    }
    buttonStart();
}

void MainDialog::buttonPause()
{
    if (locked) {
        showLockedNotice();
        return;
    }
    paused = true;
    ui->buttonStart->setEnabled(true);
    ui->buttonPause->setEnabled(false);
    stopSound();
}

void MainDialog::buttonStop()
{
    if (locked) {
        showLockedNotice();
        return;
    }
    stop();
}

void MainDialog::stop()
{
    ui->labelStatus->setText(tr("Task has been stopped.."));
    paused = false;
    ui->buttonPause->setEnabled(false);
    noticeWindow->setVisible(false);
    emit signalTimer(false);
    stopSound();
    ui->buttonStop->setEnabled(false);
    ui->buttonStart->setEnabled(true);
    ui->groupBoxEvents->setEnabled(true);
    ui->groupBoxActions->setEnabled(true);
    emit signalProgressbar(0);
    if (trayIcon)
        trayIcon->setToolTip(globalSettings->appTitle);
}

void MainDialog::startTimer(bool isStarted)
{
    running = isStarted;
    updateTickTimer();
}

void MainDialog::warnIfWakeTimerUnavailable()
{
    const int kind = currentTaskKind();
    if ((kind != scheduler::Sleep && kind != scheduler::Hibernate)
        || !ui->checkBoxWakeup->isChecked())
        return;
    if (platform::services().wake->canArm())
        return;
    // Nobody should rely on an alarm that will not ring.
    const QString text
        = tr("The wake-up timer cannot be set on this machine: it will not wake up by itself.");
    ui->labelStatus->setText(text);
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

void MainDialog::reportRefusal(const QString& text)
{
    ui->labelStatus->setText(text);
    if (trayIcon)
        trayIcon->setToolTip(globalSettings->appTitle + QLatin1Char('\n') + text);
    notices->notify(tr("Warning!"), text, Notifier::Kind::Refusal);
}

bool MainDialog::closeProgram()
{
    if (!close())
        return false;
    // A window hidden in the tray closes without ending the event loop.
    QCoreApplication::quit();
    return true;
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
    // The frame is known once the notice has been shown; until then a title bar's worth.
    const QSize frame = noticeWindow->frameGeometry().size() - noticeWindow->geometry().size();
    size += frame.isEmpty() ? QSize(8, 32) : frame;
    QRect window;
    QRect keepClear;
    if (isVisible()) {
        window = frameGeometry();
        for (QWidget* button : { static_cast<QWidget*>(ui->buttonStart),
                 static_cast<QWidget*>(ui->buttonPause), static_cast<QWidget*>(ui->buttonStop) })
            keepClear |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    const QRect tray = trayIcon && trayIcon->isVisible() ? trayIcon->geometry() : QRect();
    QScreen* where = isVisible() ? screen() : QGuiApplication::screenAt(tray.center());
    if (!where)
        where = QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect place = DialogWarning::placement(
        size, window, keepClear, tray, where->availableGeometry());
    noticeWindow->move(place.topLeft());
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
        tr("A task is scheduled: quit and cancel it?"), QMessageBox::NoButton, this);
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
    if (!locked) {
        // The notice must come while the event loop still runs, so that it really waits for
        // the user. A run that ends the session has nobody to read it: the machine would wait
        // for a click before going down, so it is left for the next normal exit.
        // An unattended first start showed no first-start dialog either; both wait for the
        // next start with somebody there, and "first_start" stays set for it.
        if (!sessionEnd && !unattended && globalSettings->getBool(keys::firstStart)) {
            closing = true;
            // The run ends with the window; it must not reach its task behind the notice.
            tickTimer->stop();
            lastTickTimer->stop();
            stopSound();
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

void MainDialog::changeEvent(QEvent* event)
{
    event->accept();
    if (event->type() == QEvent::LanguageChange) {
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

void MainDialog::retranslateAll()
{
    ui->retranslateUi(this);
    // The form names the lock button for an unlocked window.
    if (locked)
        ui->toolButtonLock->setText(tr("Unlock"));
    showPinAvailability();
    if (noticeWindow)
        noticeWindow->retranslateUi();
    if (ui->buttonPathAudio->text() == QLatin1String("default"))
        ui->buttonPathAudio->setToolTip(tr("click here to choose your own audio signal"));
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
    if (locked) {
        PasswordDialog dialog(PasswordDialog::Unlocking, lockPassword, this, flags);
        dialog.exec();
        locked = dialog.password() != lockPassword;
        if (!locked) {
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
            locked = true;
        }
    }
    updateLayout();
}

void MainDialog::buttonInfo()
{
    // Open whether or not the window is locked: the page changes nothing.
    InfoDialog dialog(this, Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.exec();
}

void MainDialog::buttonOptions()
{
    if (locked) {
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
