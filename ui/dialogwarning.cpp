// The countdown notice window.
#include "ui/dialogwarning.h"

#include "dialogs/windowcolours.h"
#include "scheduler/schedulerlogic.h"
#include "ui_dialogwarning.h"

#include "platform/platform.h"
#include "ui/systemmove.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

DialogWarning::DialogWarning(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogWarning)
{
    ui->setupUi(this);
    colours::paint(this);
    // The run can be stopped from here, without looking for the main window first.
    buttonStop = new QPushButton(this);
    buttonStop->setObjectName(QStringLiteral("buttonStop"));
    buttonStop->setIcon(QIcon(QStringLiteral(":/Vesperon/images/stop-32x32.png")));
    buttonStop->setAutoDefault(false);
    buttonStop->setFocusPolicy(Qt::NoFocus);
    ui->horizontalLayout->addWidget(buttonStop);
    connect(buttonStop, &QPushButton::clicked, this, &DialogWarning::stopRequested);
    retranslateUi();
    // It must stay readable over whatever the user is doing, without hiding it completely. A
    // tool window of the main window stays out of the task bar and the window switcher, and
    // without a title bar of the window manager's all of it counts down; it is dragged by
    // its body instead.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.8);
}

void DialogWarning::showEvent(QShowEvent* event)
{
    // Said before each map: a window manager forgets it when the window is hidden.
    platform::keepOutOfTaskbar(windowHandle());
    QDialog::showEvent(event);
}

void DialogWarning::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && startSystemMove(windowHandle())) {
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

DialogWarning::~DialogWarning()
{
    delete ui;
}

void DialogWarning::setSeconds(qint64 secondsLeft)
{
    seconds = secondsLeft;
    // Written as the status line and the tool tip write the time left.
    ui->labelSecs->setText(scheduler::durationText(seconds));
}

void DialogWarning::setTask(const QString& taskText)
{
    task = taskText;
    showTaskText();
}

void DialogWarning::showTaskText()
{
    if (task.isEmpty())
        return;
    //: The task's name, then the seconds left in red: "Shutdown in" "58 seconds"
    ui->label->setText(tr("%1 in").arg(task));
    adjustSize();
}

void DialogWarning::fitSeconds()
{
    const int formWidth = 130;
    ui->labelSecs->setText(QCoreApplication::translate("MainDialog", "%n second(s)", nullptr, 59));
    ui->labelSecs->setMinimumWidth(qMax(formWidth, ui->labelSecs->sizeHint().width()));
    ui->labelSecs->clear();
}

void DialogWarning::retranslateUi()
{
    ui->retranslateUi(this);
    buttonStop->setText(tr("Stop"));
    fitSeconds();
    if (seconds >= 0)
        setSeconds(seconds);
    showTaskText();
}

QRect DialogWarning::placement(QSize size, const QRect& window, const QRect& keepClear,
    const QRect& tray, const QRect& screen)
{
    const int gap = 8;
    if (!window.isEmpty()) {
        // Beside the window, level with its Start/Stop row so that the eye finds both; then
        // above and below it.
        const int rowY = keepClear.isEmpty() ? window.bottom() - size.height()
                                             : keepClear.center().y() - size.height() / 2;
        const QList<QRect> beside = {
            QRect(QPoint(window.right() + 1 + gap, rowY), size),
            QRect(QPoint(window.left() - gap - size.width(), rowY), size),
            QRect(QPoint(window.left(), window.top() - gap - size.height()), size),
            QRect(QPoint(window.left(), window.bottom() + 1 + gap), size),
        };
        for (QRect place : beside) {
            // Slid along its side to stay on the screen, as long as it keeps off the window.
            place.moveLeft(qBound(screen.left(), place.left(), screen.right() + 1 - size.width()));
            place.moveTop(qBound(screen.top(), place.top(), screen.bottom() + 1 - size.height()));
            if (screen.contains(place) && !place.intersects(window))
                return place;
        }
    }
    // The corner nearest the tray, where a user of the tray looks.
    const QPoint mark = tray.isEmpty() ? screen.bottomRight() : tray.center();
    const bool right = mark.x() >= screen.center().x();
    const bool bottom = mark.y() >= screen.center().y();
    QRect place(QPoint(0, 0), size);
    if (right)
        place.moveRight(screen.right() - gap);
    else
        place.moveLeft(screen.left() + gap);
    if (bottom)
        place.moveBottom(screen.bottom() - gap);
    else
        place.moveTop(screen.top() + gap);
    // A corner under the window's Start/Stop row would hide it: the opposite corner then.
    if (!keepClear.isEmpty() && place.intersects(keepClear)) {
        if (bottom)
            place.moveTop(screen.top() + gap);
        else
            place.moveBottom(screen.bottom() - gap);
    }
    return place;
}
