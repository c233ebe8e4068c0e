// The day of the Time of day event. Left alone it is the next day the clock shows the chosen
// time, which is what a time without a day always meant; a day the user picks stays until the
// user picks another, so that "Friday 18:00" is still Friday after a restart of the program.
#include "scheduler/schedulerlogic.h"
#include "ui/maindialog.h"

#include "ui_maindialog.h"

#include <QLocale>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

QDate MainDialog::nextEventDate() const
{
    return scheduler::timeOfDayDeadline(ui->timeEditEvent->time(), platform::services().clock->now())
        .date();
}

void MainDialog::setEventDate(const QDate& date)
{
    eventDateChosen = date.isValid();
    if (eventDateChosen) {
        const QSignalBlocker quiet(ui->dateEditEvent);
        ui->dateEditEvent->setDate(date);
    }
    followEventTime();
}

QDate MainDialog::chosenEventDate() const
{
    return eventDateChosen ? ui->dateEditEvent->date() : QDate();
}

void MainDialog::followEventTime()
{
    if (eventDateChosen) {
        if (eventDateRefresh)
            eventDateRefresh->stop();
        return;
    }
    const QDateTime now = platform::services().clock->now();
    const QDateTime next = scheduler::timeOfDayDeadline(ui->timeEditEvent->time(), now);
    {
        const QSignalBlocker quiet(ui->dateEditEvent);
        ui->dateEditEvent->setDate(next.date());
    }
    // Once the clock has passed the time, its next day is the following one. Nothing but the
    // field depends on it: a run without a chosen day takes its day when it starts.
    if (!eventDateRefresh) {
        eventDateRefresh = new QTimer(this);
        eventDateRefresh->setSingleShot(true);
        eventDateRefresh->setTimerType(Qt::VeryCoarseTimer);
        connect(eventDateRefresh, &QTimer::timeout, this, &MainDialog::followEventTime);
    }
    const qint64 due = scheduler::msecsUntil(now, next) + 1000;
    eventDateRefresh->start(int(std::clamp<qint64>(due, 1000, 86400000 + 1000)));
}

void MainDialog::eventDatePicked(const QDate& date)
{
    // Picking the day the time comes next anyway leaves the day to follow the time.
    eventDateChosen = date != nextEventDate();
    followEventTime();
}

void MainDialog::updateEventDateFormat()
{
    // The day in the language's own short form, with its weekday, and the year whole: a run
    // days ahead is set by the weekday, and "01/02/03" would leave the year to guess.
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    ui->dateEditEvent->setLocale(locale);
    ui->dateEditEvent->setDisplayFormat(QStringLiteral("ddd ") + format);
    ui->dateEditEvent->setFixedSize(ui->dateEditEvent->sizeHint());
}
