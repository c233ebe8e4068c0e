// The day of the Time of day event. Left alone it is the next day the clock shows the chosen
// time, which is what a time without a day always meant. A day the user picks is for one run:
// it stays across a restart of the program, so that "Friday 18:00" is still Friday, until that
// run ends or its moment goes by without one; a start at every login would otherwise be refused
// for ever once the day is gone.
#include "scheduler/schedulerlogic.h"
#include "ui/maindialog.h"
#include "ui/notifier.h"

#include "ui_maindialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionComboBox>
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

void MainDialog::dropPickedDayIfGone()
{
    // A day restored from the settings or brought back after a run from outside may have gone
    // by meanwhile; one the user picks by hand stays, and Start says why it cannot be.
    if (eventDateChosen
        && !scheduler::pickedDayAhead(ui->dateEditEvent->date(), ui->timeEditEvent->time(),
            platform::services().clock->now()))
        dropPickedDay(PickedDayEnd::Missed);
}

void MainDialog::dropPickedDay(PickedDayEnd how)
{
    const QDate day = ui->dateEditEvent->date();
    const QTime time = ui->timeEditEvent->time();
    eventDateChosen = false;
    pickedDayRun = 0;
    followEventTime();
    // Told once, under whatever the status line says until the next Start from the window: an
    // unattended start is at once rewritten by its run's time left.
    if (how == PickedDayEnd::Missed) {
        pickedDayNote = [day, time] {
            const QLocale locale;
            return tr("The day picked for Time of day, %1 %2, went by without a run: the day "
                      "follows the time again.")
                .arg(locale.toString(day, QLocale::ShortFormat),
                    locale.toString(time, QLocale::ShortFormat));
        };
        notices->notify(tr("Time of day"), pickedDayNote(), Notifier::Kind::Information);
    } else {
        pickedDayNote = [] {
            return tr("The day picked for Time of day was for that run only: the day follows "
                      "the time again.");
        };
    }
    if (statusSource)
        showStatus(statusSource);
}

void MainDialog::pickedDayDue()
{
    // The run that waits for the day drops it when it ends; a run from outside has the user's
    // pick kept aside, and it is looked at again when it comes back.
    const bool waitedFor = pickedDayRun != 0 && pickedDayRun == runEngine->runId();
    if (eventDateChosen && !waitedFor && !keptChoices
        && !scheduler::pickedDayAhead(ui->dateEditEvent->date(), ui->timeEditEvent->time(),
            platform::services().clock->now())) {
        dropPickedDay(PickedDayEnd::Missed);
        return;
    }
    followEventTime();
}

void MainDialog::pickedDayRunEnded()
{
    if (pickedDayRun == 0)
        return;
    pickedDayRun = 0;
    if (eventDateChosen && !keptChoices)
        dropPickedDay(PickedDayEnd::Used);
}

QDate MainDialog::chosenEventDate() const
{
    return eventDateChosen ? ui->dateEditEvent->date() : QDate();
}

void MainDialog::followEventTime()
{
    const QDateTime now = platform::services().clock->now();
    QDateTime next;
    if (eventDateChosen) {
        next = scheduler::timeOfDayDeadline(
            ui->dateEditEvent->date(), ui->timeEditEvent->time(), now);
        // A picked day already gone is the user's own doing: Start tells them, and the field is
        // not taken from under their hands while they type.
        if (!scheduler::pickedDayAhead(ui->dateEditEvent->date(), ui->timeEditEvent->time(), now)) {
            if (eventDateRefresh)
                eventDateRefresh->stop();
            return;
        }
    } else {
        next = scheduler::timeOfDayDeadline(ui->timeEditEvent->time(), now);
        const QSignalBlocker quiet(ui->dateEditEvent);
        ui->dateEditEvent->setDate(next.date());
    }
    // Once the clock has passed the time, its next day is the following one, and a picked day
    // nobody ran is gone. Nothing but the field depends on it: a run without a chosen day takes
    // its day when it starts.
    if (!eventDateRefresh) {
        eventDateRefresh = new QTimer(this);
        eventDateRefresh->setSingleShot(true);
        eventDateRefresh->setTimerType(Qt::VeryCoarseTimer);
        connect(eventDateRefresh, &QTimer::timeout, this, &MainDialog::pickedDayDue);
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
    format.prepend(QStringLiteral("ddd "));
    QDateEdit* edit = ui->dateEditEvent;
    edit->setLocale(locale);
    edit->setDisplayFormat(format);
    // The size hint measures the first and the last day of the range only; a longer weekday or
    // month name of a day in between would be cut. The field is given room for the widest day
    // of a year, with the line's own margins and its cursor.
    const QFontMetrics metrics(edit->font());
    int widest = 0;
    for (QDate day(2027, 1, 1); day.year() == 2027; day = day.addDays(1))
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(day, format)));
    QSize size = edit->sizeHint();
    // With its calendar pop-up the field is laid out as an editable combo box's.
    QStyleOptionComboBox option;
    option.initFrom(edit);
    option.rect = QRect(QPoint(), size);
    option.editable = true;
    option.frame = edit->hasFrame();
    option.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField
        | QStyle::SC_ComboBoxArrow;
    const QRect field = edit->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, edit);
    size.rwidth() += std::max(0, widest + 5 - field.width());
    edit->setFixedSize(size);
    // The form's minimum for this field, which the fitting of the window's texts keeps to.
    edit->setProperty("formMinimumWidth", size.width());
    fitCalendarHeader(locale);
}

void MainDialog::fitCalendarHeader(const QLocale& locale)
{
    // The pop-up's columns are as wide as its day numbers need, and the header's weekday names
    // are cut to fit them: German "Mo." in the bold font reads "M…". Every column gets the
    // room of the widest name, with the margins its cell draws the name within.
    QCalendarWidget* calendar = ui->dateEditEvent->calendarWidget();
    calendar->setLocale(locale);
    QFont font = calendar->font();
    if (calendar->headerTextFormat().fontWeight() > font.weight())
        font.setWeight(QFont::Weight(calendar->headerTextFormat().fontWeight()));
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        widest = std::max(
            { widest, metrics.horizontalAdvance(locale.dayName(day, QLocale::ShortFormat)),
                metrics.horizontalAdvance(locale.standaloneDayName(day, QLocale::ShortFormat)) });
    }
    auto* days = calendar->findChild<QAbstractItemView*>();
    if (!days)
        return;
    const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
    const int columns
        = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 7 : 8;
    calendar->setMinimumWidth(columns * (widest + 2 * margin) + 2 * days->frameWidth());
}
