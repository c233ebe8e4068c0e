// The tray menu's run commands.
#include "ui/traycommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>

TrayCommands::TrayCommands(QMenu* menu, QAbstractButton* startButton,
    QAbstractButton* pauseButton, QAbstractButton* stopButton, std::function<QString()> taskText)
    : QObject(menu)
    , startButton(startButton)
    , pauseButton(pauseButton)
    , stopButton(stopButton)
    , taskText(std::move(taskText))
    , start(new QAction(menu))
    , pause(new QAction(menu))
    , stop(new QAction(menu))
{
    start->setObjectName(QStringLiteral("actionStart"));
    pause->setObjectName(QStringLiteral("actionPause"));
    stop->setObjectName(QStringLiteral("actionStop"));
    QAction* first = menu->actions().value(0);
    menu->insertActions(first, { start, pause, stop });
    menu->insertSeparator(first);

    connect(start, &QAction::triggered, startButton, &QAbstractButton::click);
    connect(pause, &QAction::triggered, this, [this] {
        // Resuming is the window's Start on a paused run.
        (isPaused() ? this->startButton : this->pauseButton)->click();
    });
    connect(stop, &QAction::triggered, stopButton, &QAbstractButton::click);
    // The menu may be open while a run ends; it follows the buttons as they change.
    for (QAbstractButton* button : { startButton, pauseButton, stopButton })
        button->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this, &TrayCommands::refresh);
    refresh();
}

bool TrayCommands::isPaused() const
{
    // Only a paused run has both Start (to resume) and Stop enabled.
    return startButton->isEnabled() && stopButton->isEnabled();
}

void TrayCommands::refresh()
{
    const bool paused = isPaused();
    //: In the tray icon's menu; %1 is the task the window's form shows
    //~ window TrayMenu
    start->setText(tr("&Start: %1").arg(taskText ? taskText() : QString()));
    start->setEnabled(startButton->isEnabled() && !paused);
    pause->setText(paused ?
                          //: In the tray icon's menu
                          //~ window TrayMenu
                          tr("Res&ume")
                          :
                          //: In the tray icon's menu
                          //~ window TrayMenu
                          tr("&Pause"));
    pause->setEnabled(paused || pauseButton->isEnabled());
    //: In the tray icon's menu
    //~ window TrayMenu
    stop->setText(tr("S&top"));
    stop->setEnabled(stopButton->isEnabled());
}

bool TrayCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        refresh();
    return QObject::eventFilter(watched, event);
}
