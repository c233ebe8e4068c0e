// The scheduler's rules that need no widget.
#include "scheduler/schedulerlogic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace scheduler {

QList<TaskKind> offeredTasks(bool canShutdown, bool canSuspend, bool canHibernate)
{
    QList<TaskKind> tasks { Restart };
    if (canShutdown)
        tasks << Shutdown;
    if (canSuspend)
        tasks << Sleep;
    if (canHibernate)
        tasks << Hibernate;
    tasks << LockComputer << LogOff << ExecuteFile << PlayAudioFile;
    return tasks;
}

int easyCounterSeconds(int value, int unitIndex)
{
    static const int unitSeconds[] = { 1, 60, 3600, 86400 };
    if (unitIndex < 0 || unitIndex > 3)
        return 0;
    return value * unitSeconds[unitIndex];
}

int fullCounterSeconds(int days, int hours, int minutes, int seconds)
{
    return days * 86400 + hours * 3600 + minutes * 60 + seconds;
}

int timeOfDaySeconds(const QTime& target, const QTime& now)
{
    const int targetSeconds = target.hour() * 3600 + target.minute() * 60 + target.second();
    const int nowSeconds = now.hour() * 3600 + now.minute() * 60 + now.second();
    int difference = targetSeconds - nowSeconds;
    if (difference < 0)
        difference += 86400;
    return difference;
}

bool usageIsIdle(
    bool cpuChecked, int cpuLoad, int cpuLevel, bool netChecked, int netLoad, int netLevel)
{
    bool idle = true;
    if (cpuChecked)
        idle = cpuLoad < cpuLevel;
    if (netChecked)
        idle = idle && netLoad < netLevel;
    return idle;
}

UsageState usageState(bool cpuChecked, int cpuLoad, int cpuLevel, bool netChecked, int netLoad,
    int netLevel, bool netKnown)
{
    if (!usageIsIdle(cpuChecked, cpuLoad, cpuLevel, netChecked, netLoad, netLevel))
        return UsageState::Busy;
    return netChecked && !netKnown ? UsageState::Unknown : UsageState::Idle;
}

bool warningDue(qint64 remainingMs, bool warned, int eventMode)
{
    return remainingMs < 60000 && !warned && eventMode != UsageCpuNetwork && eventMode != UserAway;
}

bool noticeShowsSeconds(qint64 remainingMs)
{
    return remainingMs > 2000 && remainingMs < 60000;
}

bool noticeHides(qint64 remainingMs)
{
    return remainingMs < 2000;
}

bool timeIsUp(qint64 remainingMs)
{
    return remainingMs <= 0;
}

namespace {

// `msecs` since the epoch, told in the same kind of time as `like`: its zone, local time, its
// offset or UTC.
QDateTime inTimeOf(qint64 msecs, const QDateTime& like)
{
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime::fromMSecsSinceEpoch(msecs, like.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, like.offsetFromUtc());
    default:
        return QDateTime::fromMSecsSinceEpoch(msecs, like.timeSpec());
    }
}

// What the wall clock shows at `moment`, counted as if the clock never changed its offset.
qint64 clockReading(const QDateTime& moment)
{
    return moment.toMSecsSinceEpoch() + qint64(moment.offsetFromUtc()) * 1000;
}

// Every moment at which the wall clock of `like` shows `day` and `time`, earliest first: one on
// most days, two in the hour that the end of summer time repeats, none in the hour that its
// start skips. Neither Qt nor the C library says which of two such moments it means, so both
// are sought here, each from an offset in force around the day.
QList<QDateTime> momentsShowing(const QDate& day, const QTime& time, const QDateTime& like)
{
    const qint64 shown = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    // An offset is less than a day either way, and the moments sought lie within it.
    QList<int> offsets;
    for (const qint64 around : { shown - 86400000, shown, shown + 86400000 }) {
        const int offset = inTimeOf(around, like).offsetFromUtc();
        if (!offsets.contains(offset))
            offsets << offset;
    }
    QList<QDateTime> moments;
    for (const int offset : offsets) {
        const QDateTime moment = inTimeOf(shown - qint64(offset) * 1000, like);
        if (clockReading(moment) == shown && !moments.contains(moment))
            moments << moment;
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

// The first whole second at which the clock of `like` shows `day` and `time` or later: for a
// time the clock jumps over, the moment it jumps.
QDateTime firstMomentPast(const QDate& day, const QTime& time, const QDateTime& like)
{
    const qint64 shown = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch() / 1000;
    // Somewhere between the largest and the smallest offset the clock reaches the time.
    qint64 before = shown - 86400;
    qint64 after = shown + 86400;
    while (after - before > 1) {
        const qint64 middle = before + (after - before) / 2;
        if (clockReading(inTimeOf(middle * 1000, like)) / 1000 >= shown)
            after = middle;
        else
            before = middle;
    }
    return inTimeOf(after * 1000, like);
}

} // namespace

QDateTime timeOfDayDeadline(const QTime& target, const QDateTime& now)
{
    const QTime wholeSecond(target.hour(), target.minute(), target.second());
    const QDateTime nowSecond = now.addMSecs(-now.time().msec());
    // Today, or else tomorrow; the day after only where a zone left out a whole day.
    QDateTime due;
    for (int days = 0; days < 3; ++days) {
        due = timeOfDayDeadline(now.date().addDays(days), wholeSecond, now);
        if (due >= nowSecond)
            break;
    }
    return due;
}

QDateTime timeOfDayDeadline(const QDate& day, const QTime& target, const QDateTime& now)
{
    const QTime wholeSecond(target.hour(), target.minute(), target.second());
    const QList<QDateTime> moments = momentsShowing(day, wholeSecond, now);
    // A time the clock skips is due when the clock passes it, as it would be had it been shown.
    if (moments.isEmpty())
        return firstMomentPast(day, wholeSecond, now);
    // A time shown twice is due the next time the clock shows it; once both are gone, the
    // first is the one that passed.
    const QDateTime nowSecond = now.addMSecs(-now.time().msec());
    for (const QDateTime& moment : moments) {
        if (moment >= nowSecond)
            return moment;
    }
    return moments.first();
}

bool pickedDayAhead(const QDate& day, const QTime& target, const QDateTime& now)
{
    if (!day.isValid() || !target.isValid())
        return false;
    return timeOfDayDeadline(day, target, now) >= now.addMSecs(-now.time().msec());
}

qint64 msecsUntil(const QDateTime& now, const QDateTime& deadline)
{
    return std::max<qint64>(0, now.msecsTo(deadline));
}

int progressPercent(qint64 remainingMs, qint64 totalMs)
{
    if (totalMs <= 0)
        return 0;
    // Past time-up the run is complete, not more than complete.
    return int(std::clamp<qint64>(100 - (remainingMs * 100) / totalMs, 0, 100));
}

QString durationText(qint64 seconds)
{
    const qint64 s = std::max<qint64>(0, seconds);
    if (s < 60)
        return QCoreApplication::translate("MainDialog", "%n second(s)", nullptr, int(s));
    const auto twoDigits
        = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const QString sec = twoDigits(s % 60);
    const QString min = twoDigits(s / 60 % 60);
    if (s < 3600)
        //: Minutes and seconds, each with two digits
        return QCoreApplication::translate("MainDialog", "%1 min : %2 sec").arg(min, sec);
    const QString hours = twoDigits(s / 3600 % 24);
    if (s < 86400)
        //: Hours, minutes and seconds, each with two digits, in the form of "%1 min : %2 sec"
        return QCoreApplication::translate("MainDialog", "%1 h : %2 min : %3 sec")
            .arg(hours, min, sec);
    //: Days, hours, minutes and seconds, each with at least two digits, in the form of
    //: "%1 h : %2 min : %3 sec"
    return QCoreApplication::translate("MainDialog", "%1 d : %2 h : %3 min : %4 sec")
        .arg(twoDigits(s / 86400), hours, min, sec);
}

QString remainingTimeText(qint64 remainingMs)
{
    // The last tick of a run may overshoot; the time left is then nothing, not negative.
    return durationText(remainingMs > 0 ? remainingMs / 1000 : 0);
}

QString trayRunText(
    const QString& task, const QDateTime& deadline, const QDateTime& now, qint64 remainingMs)
{
    const qint64 s = remainingMs > 0 ? remainingMs / 1000 : 0;
    QString left;
    if (s < 60) {
        left = QCoreApplication::translate("MainDialog", "%n second(s)", nullptr, int(s));
    } else {
        const QString min = QString::number(s / 60 % 60);
        if (s < 3600)
            //: Minutes left, to the minute
            left = QCoreApplication::translate("MainDialog", "%1 min").arg(min);
        else if (s < 86400)
            //: Hours and minutes left, in the form of "%1 min"
            left = QCoreApplication::translate("MainDialog", "%1 h %2 min")
                       .arg(QString::number(s / 3600), min);
        else
            //: Days, hours and minutes left, in the form of "%1 h %2 min"
            left = QCoreApplication::translate("MainDialog", "%1 d %2 h %3 min")
                       .arg(QString::number(s / 86400), QString::number(s / 3600 % 24), min);
    }
    // To the minute like the time left, whatever seconds the language's short form has.
    const QLocale locale;
    QString clock = locale.timeFormat(QLocale::ShortFormat);
    clock.remove(QRegularExpression(QStringLiteral("[:.]s+")));
    const QString at = deadline.date() == now.date()
        ? locale.toString(deadline.time(), clock)
        : locale.toString(
            deadline, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + clock);
    //: The tray's tool tip of a run: %1 is the task, %2 its time, %3 the time left
    return QCoreApplication::translate("MainDialog", "%1 at %2 — in %3").arg(task, at, left);
}

QString briefMessage(const QString& message, int maxChars)
{
    const QString line = message.simplified();
    if (line.size() <= maxChars)
        return line;
    // The ellipsis counts; the cut goes after the last whole word that fits, unless the words
    // are so long that hardly anything would be left.
    QString cut = line.left(maxChars - 1);
    const int space = cut.lastIndexOf(QLatin1Char(' '));
    if (space >= maxChars / 2)
        cut.truncate(space);
    return cut + QChar(0x2026);
}

QString withWrapChances(const QString& text, int maxRun)
{
    static const QString breakAfter = QStringLiteral("./_-:");
    const QChar chance(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / qMax(1, maxRun) + 1);
    // Characters since the last place a line may end, and the last good place within them.
    int run = 0;
    int lastGood = -1;
    for (const QChar c : text) {
        if (c.isSpace() || c == chance) {
            out += c;
            run = 0;
            lastGood = -1;
            continue;
        }
        out += c;
        ++run;
        if (breakAfter.contains(c))
            lastGood = out.size();
        if (run >= maxRun) {
            // At the last punctuation within the run where there is one, else right here.
            const int at = lastGood > out.size() - run ? lastGood : out.size();
            out.insert(at, chance);
            run = out.size() - at - 1;
            lastGood = -1;
        }
    }
    return out;
}

ExecuteCommand splitExecuteText(
    const QString& text, const std::function<bool(const QString&)>& isFile)
{
    // A file the user chose may have a space after a dot in its name ("w1.2 final.sh"); the
    // split would run another file, or none.
    if (!text.isEmpty() && isFile && isFile(text))
        return ExecuteCommand { text, QString() };
    // The split is made in the suffix of the last path component only, so dots in folder
    // names do not count.
    const QString suffix = QFileInfo(QDir::current().absoluteFilePath(text)).completeSuffix();
    const int space = suffix.indexOf(QLatin1Char(' '));
    ExecuteCommand command;
    if (space < 0) {
        command.file = text;
        return command;
    }
    // The parameters end the text; the same characters earlier on belong to the path, and
    // taking them out there would start a different program.
    const QString parameters = suffix.mid(space);
    if (!text.endsWith(parameters)) {
        command.file = text;
        return command;
    }
    command.parameters = parameters;
    command.file = text.chopped(parameters.size());
    return command;
}

int scanIntegers(const QString& text, QChar separator, int count, int* values)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    int read = 0;
    while (read < count) {
        if (read > 0) {
            if (*p != separator.toLatin1())
                break;
            ++p;
        }
        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') {
            negative = *p == '-';
            ++p;
        }
        if (*p < '0' || *p > '9')
            break;
        qint64 value = 0;
        while (*p >= '0' && *p <= '9') {
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (*p - '0');
            ++p;
        }
        if (negative)
            value = -value;
        values[read++] = int(std::clamp<qint64>(
            value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return read;
}

} // namespace scheduler
