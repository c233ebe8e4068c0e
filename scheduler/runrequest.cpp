// The grammar of a run asked for from outside the window.
#include "scheduler/runrequest.h"

#include <algorithm>
#include <limits>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace scheduler {

namespace {

// One row ties the outside name of a task to its TaskKind.
struct NamedTask {
    const char* name;
    TaskKind task;
};

// Both taskName() and taskFromName() search this table, so one new row serves both directions, and
// the order of the rows carries no meaning. A kind without a row would get an empty name and could
// not be asked for.
const NamedTask taskNames[] = {
    { "shutdown", Shutdown },
    { "restart", Restart },
    { "sleep", Sleep },
    { "hibernate", Hibernate },
    { "lock", LockComputer },
    { "logoff", LogOff },
    { "execute", ExecuteFile },
    { "play", PlayAudioFile },
};

// Shown in the refusal from parseDuration(), so it has to stay in step with the patterns there.
const char durationForms[] = "use for example 90, 90s, 45m, 1h30m or 01:30:00";

bool durationInRange(qint64 seconds, const QString& text, QString* error)
{
    if (seconds <= 0) {
        *error = QStringLiteral("a duration of 0 starts nothing: %1").arg(quoted(text));
        return false;
    }
    if (seconds > kLongestRunSeconds) {
        *error = QStringLiteral("%1 is longer than a year").arg(quoted(text));
        return false;
    }
    return true;
}

} // namespace

bool withinBound(const QString& text, int bytes, const QString& what, QString* error)
{
    // A UTF-16 unit takes one to three bytes of UTF-8 (a pair of them four): most texts are
    // judged without converting them.
    if (text.size() <= bytes && (text.size() * 3 <= bytes || text.toUtf8().size() <= bytes))
        return true;
    *error = QStringLiteral("%1 is longer than %2 bytes").arg(what).arg(bytes);
    return false;
}

bool argumentsWithinBounds(const QStringList& arguments, QString* error)
{
    if (arguments.size() > kMostArguments) {
        *error = QStringLiteral("a program can be given at most %1 arguments, not %2")
                     .arg(kMostArguments)
                     .arg(arguments.size());
        return false;
    }
    for (const QString& argument : arguments) {
        if (!withinBound(
                argument, kLongestArgument, QStringLiteral("an argument of the program"), error))
            return false;
    }
    return true;
}

QString quoted(const QString& text)
{
    // Enough to recognise a name or a value by; more would only fill the terminal or the reply.
    constexpr int kShown = 120;
    if (text.size() <= kShown)
        return QLatin1Char('"') + text + QLatin1Char('"');
    // Neither half may end inside a character written as a surrogate pair.
    int head = kShown / 2;
    if (text.at(head - 1).isHighSurrogate())
        --head;
    int tail = kShown / 2 - 3;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return QStringLiteral("\"%1...%2\" (%3 characters)")
        .arg(text.left(head), text.right(tail))
        .arg(text.size());
}

QString taskName(TaskKind task)
{
    for (const NamedTask& named : taskNames) {
        if (named.task == task)
            return QString::fromLatin1(named.name);
    }
    return QString();
}

// The comparison is case sensitive: "sleep" is found, "Sleep" gives nullopt.
std::optional<TaskKind> taskFromName(const QString& name)
{
    for (const NamedTask& named : taskNames) {
        if (name == QLatin1String(named.name))
            return named.task;
    }
    return std::nullopt;
}

QString eventName(OutsideEvent event)
{
    switch (event) {
    case OutsideEvent::In:
        return QStringLiteral("in");
    case OutsideEvent::At:
        return QStringLiteral("at");
    case OutsideEvent::WhenIdle:
        return QStringLiteral("when-idle");
    case OutsideEvent::WhenExits:
        return QStringLiteral("when-exits");
    case OutsideEvent::WhenExitsName:
        return QStringLiteral("when-exits-name");
    case OutsideEvent::WhenAway:
        return QStringLiteral("when-away");
    }
    return QString();
}

std::optional<OutsideEvent> eventFromName(const QString& name)
{
    for (OutsideEvent event : { OutsideEvent::In, OutsideEvent::At, OutsideEvent::WhenIdle,
             OutsideEvent::WhenExits, OutsideEvent::WhenExitsName, OutsideEvent::WhenAway }) {
        if (name == eventName(event))
            return event;
    }
    return std::nullopt;
}

bool parseProcessNumber(const QString& text, qint64* pid, QString* error)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Digits only: no sign, no blank, no other base.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() && c.unicode() < 128;
    });
    if (!ok || !digits || value < 1 || value > std::numeric_limits<int>::max()) {
        *error = QStringLiteral("%1 is not a process number").arg(quoted(text));
        return false;
    }
    *pid = value;
    return true;
}

bool parseProgramName(const QString& text, QString* name, QString* error)
{
    if (text.isEmpty() || text.contains(QLatin1Char('/'))
        || std::any_of(text.begin(), text.end(),
            [](QChar c) { return c.category() == QChar::Other_Control; })) {
        *error = QStringLiteral("%1 is not a program name").arg(quoted(text));
        return false;
    }
    *name = text;
    return true;
}

bool parseDuration(const QString& text, qint64* seconds, QString* error)
{
    // Nine digits per number keep every sum far inside 64 bits; anything that long is over a
    // year anyway.
    static const QRegularExpression plain(QStringLiteral("^\\d{1,9}$"));
    static const QRegularExpression units(
        QStringLiteral("^(?:(\\d{1,9})d)?(?:(\\d{1,9})h)?(?:(\\d{1,9})m)?(?:(\\d{1,9})s)?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,9}):([0-5]\\d):([0-5]\\d)$"));

    const QString trimmed = text.trimmed();
    qint64 total = -1;
    if (plain.match(trimmed).hasMatch()) {
        total = trimmed.toLongLong();
    } else if (const auto m = clock.match(trimmed); m.hasMatch()) {
        total = m.captured(1).toLongLong() * 3600 + m.captured(2).toLongLong() * 60
            + m.captured(3).toLongLong();
    } else if (const auto u = units.match(trimmed); u.hasMatch() && !trimmed.isEmpty()) {
        static const qint64 unitSeconds[] = { 86400, 3600, 60, 1 };
        total = 0;
        for (int i = 0; i < 4; ++i)
            total += u.captured(i + 1).toLongLong() * unitSeconds[i];
    }
    if (total < 0) {
        *error = QStringLiteral("%1 is not a duration (%2)")
                     .arg(quoted(text), QLatin1String(durationForms));
        return false;
    }
    if (!durationInRange(total, text, error))
        return false;
    *seconds = total;
    return true;
}

bool parseClockTime(
    const QString& text, const QDateTime& now, QTime* time, QDate* date, QString* error)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{4})-(\\d{2})-(\\d{2})[ T]+)?(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) {
        *error = QStringLiteral("%1 is not a clock time (use HH:MM, HH:MM:SS or "
                                "\"YYYY-MM-DD HH:MM\")")
                     .arg(quoted(text));
        return false;
    }
    const QTime clockTime(m.captured(4).toInt(), m.captured(5).toInt(),
        m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!clockTime.isValid()) {
        *error = QStringLiteral("%1 is not a time of day").arg(quoted(text));
        return false;
    }
    QDate day;
    if (!m.captured(1).isEmpty()) {
        day = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!day.isValid()) {
            *error = QStringLiteral("%1 is not a date").arg(quoted(text));
            return false;
        }
        const QDateTime deadline = timeOfDayDeadline(day, clockTime, now);
        const QDateTime nowSecond = now.addMSecs(-now.time().msec());
        if (deadline < nowSecond) {
            *error = QStringLiteral("%1 is in the past").arg(quoted(text));
            return false;
        }
        if (deadline > now.addYears(1)) {
            *error = QStringLiteral("%1 is more than a year ahead").arg(quoted(text));
            return false;
        }
    }
    *time = clockTime;
    *date = day;
    return true;
}

bool parsePercent(const QString& text, int* percent, QString* error)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})%?$"));
    const auto m = form.match(text.trimmed());
    const int value = m.hasMatch() ? m.captured(1).toInt() : -1;
    if (value < 1 || value > 99) {
        *error = QStringLiteral("%1 is not a load level from 1 to 99 percent").arg(quoted(text));
        return false;
    }
    *percent = value;
    return true;
}

QString resolveTaskFile(TaskKind task, const QString& file, QString* error)
{
    if (file.isEmpty()) {
        *error = QStringLiteral("no file was given");
        return QString();
    }
    const QFileInfo info(QDir::current(), file);
    if (info.exists()) {
        if (task == PlayAudioFile && !info.isFile()) {
            *error = QStringLiteral("%1 is not a file").arg(quoted(file));
            return QString();
        }
        return QDir::cleanPath(info.absoluteFilePath());
    }
    if (task == ExecuteFile && !file.contains(QLatin1Char('/'))) {
        const QString program = QStandardPaths::findExecutable(file);
        if (!program.isEmpty())
            return program;
    }
    *error = QStringLiteral("there is no file %1").arg(quoted(file));
    return QString();
}

QDateTime requestDeadline(const RunRequest& request, const QDateTime& now)
{
    // With a date the day is fixed. Without one, 06:30 asked for at 22:00 falls on the next day.
    return request.date.isValid() ? timeOfDayDeadline(request.date, request.time, now)
                                  : timeOfDayDeadline(request.time, now);
}

BusRunArguments toBusArguments(const RunRequest& request)
{
    BusRunArguments bus;
    bus.task << taskName(request.task);
    if (request.task == ExecuteFile || request.task == PlayAudioFile)
        bus.task << request.file;
    if (request.task == ExecuteFile)
        bus.task << request.arguments;
    bus.event = eventName(request.event);
    switch (request.event) {
    case OutsideEvent::In:
        bus.value = QString::number(request.seconds);
        break;
    case OutsideEvent::At:
        bus.value = request.date.isValid() ? request.date.toString(QStringLiteral("yyyy-MM-dd "))
                + request.time.toString(Qt::ISODate)
                                           : request.time.toString(Qt::ISODate);
        break;
    case OutsideEvent::WhenIdle:
        bus.value = QString::number(request.seconds);
        if (request.cpuPercent)
            bus.value += QStringLiteral(" cpu=%1").arg(*request.cpuPercent);
        if (request.netPercent)
            bus.value += QStringLiteral(" net=%1").arg(*request.netPercent);
        break;
    case OutsideEvent::WhenExits:
        bus.value = QString::number(request.pid);
        break;
    case OutsideEvent::WhenExitsName:
        bus.value = request.processName;
        break;
    case OutsideEvent::WhenAway:
        bus.value = QString::number(request.seconds);
        break;
    }
    return bus;
}

RequestError fromBusArguments(
    const BusRunArguments& arguments, const QDateTime& now, RunRequest* request, QString* error)
{
    // Measured before anything is read: nothing too long is looked at, kept or repeated.
    const QStringList& words = arguments.task;
    const bool bounded
        = (words.isEmpty()
              || withinBound(words.first(), kLongestValue, QStringLiteral("the task name"), error))
        && (words.size() < 2
            || withinBound(words.at(1), kLongestFileName, QStringLiteral("the file name"), error))
        && argumentsWithinBounds(words.mid(2), error)
        && withinBound(arguments.event, kLongestValue, QStringLiteral("the event name"), error)
        && withinBound(arguments.value, kLongestValue, QStringLiteral("the event's value"), error);
    if (!bounded)
        return RequestError::BadValue;

    RunRequest run;
    const std::optional<TaskKind> task
        = arguments.task.isEmpty() ? std::nullopt : taskFromName(arguments.task.first());
    if (!task) {
        *error = arguments.task.isEmpty()
            ? QStringLiteral("no task was given")
            : QStringLiteral("there is no task %1").arg(quoted(arguments.task.first()));
        return RequestError::UnknownTask;
    }
    run.task = *task;
    const bool takesFile = run.task == ExecuteFile || run.task == PlayAudioFile;
    if (takesFile) {
        if (arguments.task.size() < 2) {
            *error = QStringLiteral("the task %1 needs a file").arg(quoted(arguments.task.first()));
            return RequestError::BadValue;
        }
        // The caller's current folder is not ours: only an absolute name says which file.
        if (!QDir::isAbsolutePath(arguments.task.at(1))) {
            *error = QStringLiteral("%1 is not an absolute file name")
                         .arg(quoted(arguments.task.at(1)));
            return RequestError::BadValue;
        }
        run.file = resolveTaskFile(run.task, arguments.task.at(1), error);
        if (run.file.isEmpty())
            return RequestError::BadValue;
        run.arguments = arguments.task.mid(2);
    }
    if (run.task == PlayAudioFile && arguments.task.size() > 2) {
        *error = QStringLiteral("the task \"play\" takes one file");
        return RequestError::BadValue;
    }
    if (!takesFile && arguments.task.size() > 1) {
        *error = QStringLiteral("the task %1 takes no file").arg(quoted(arguments.task.first()));
        return RequestError::BadValue;
    }

    const std::optional<OutsideEvent> event = eventFromName(arguments.event);
    if (!event) {
        *error = QStringLiteral(
            "there is no event %1 (use in, at, when-idle, when-exits, when-exits-name or "
            "when-away)")
                     .arg(quoted(arguments.event));
        return RequestError::BadValue;
    }
    run.event = *event;
    switch (run.event) {
    case OutsideEvent::In:
    case OutsideEvent::WhenAway:
        if (!parseDuration(arguments.value, &run.seconds, error))
            return RequestError::BadValue;
        break;
    case OutsideEvent::At:
        if (!parseClockTime(arguments.value, now, &run.time, &run.date, error))
            return RequestError::BadValue;
        break;
    case OutsideEvent::WhenIdle: {
        const QStringList words = arguments.value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || !parseDuration(words.first(), &run.seconds, error)) {
            if (words.isEmpty())
                *error = QStringLiteral("the event \"when-idle\" needs a duration");
            return RequestError::BadValue;
        }
        for (const QString& word : words.mid(1)) {
            int percent = 0;
            const bool cpu = word.startsWith(QLatin1String("cpu="));
            const bool net = word.startsWith(QLatin1String("net="));
            // As on the command line: a level given twice is a mistake, not a correction.
            if ((cpu && run.cpuPercent) || (net && run.netPercent)) {
                *error = QStringLiteral("%1 can only be given once").arg(word.left(4));
                return RequestError::BadValue;
            }
            if (!cpu && !net) {
                *error = QStringLiteral("%1 is not a load level (use cpu=PERCENT or "
                                        "net=PERCENT)")
                             .arg(quoted(word));
                return RequestError::BadValue;
            }
            if (!parsePercent(word.mid(4), &percent, error))
                return RequestError::BadValue;
            (cpu ? run.cpuPercent : run.netPercent) = percent;
        }
        break;
    }
    case OutsideEvent::WhenExits:
        if (!parseProcessNumber(arguments.value, &run.pid, error))
            return RequestError::BadValue;
        break;
    case OutsideEvent::WhenExitsName:
        if (!parseProgramName(arguments.value, &run.processName, error))
            return RequestError::BadValue;
        break;
    }
    *request = run;
    return RequestError::None;
}

} // namespace scheduler
