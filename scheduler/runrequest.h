// A run asked for from outside the window, by the command line or over the session bus, and the
// grammar of its values, shared by both so that they accept and refuse the same things.
#pragma once

#include "scheduler/schedulerlogic.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <optional>

namespace scheduler {

// The events a run from outside can wait for: a countdown, a clock time (optionally on a later
// day), the machine staying idle, or a program's end (given by its process number or its name).
enum class OutsideEvent { In, At, WhenIdle, WhenExits, WhenExitsName, WhenAway };

// The longest run and the farthest date accepted: a year.
inline constexpr qint64 kLongestRunSeconds = 365LL * 86400;

// Bounds of what a caller may hand over, checked before anything else is read, so that nobody
// makes the program hold or repeat more than a run can mean: a file name as long as the system
// allows one (bytes of UTF-8), a program's arguments as many and as long as a command line
// sensibly has, and values (durations, clock times, levels, names) far longer than any that is
// valid.
inline constexpr int kLongestFileName = 4096;
inline constexpr int kLongestArgument = 4096;
inline constexpr int kMostArguments = 256;
inline constexpr int kLongestValue = 64;

struct RunRequest {
    TaskKind task = Shutdown;
    // Execute File: the program or document; Play Audio File: the sound. Absolute.
    QString file;
    // Execute File: the program's arguments, each handed over as it stands, an empty one too.
    QStringList arguments;
    OutsideEvent event = OutsideEvent::In;
    // In: the run's length; WhenIdle: how long the loads must stay low; WhenAway: how long
    // nobody may touch the keys or the pointer.
    qint64 seconds = 0;
    // At: the clock time, and its day when one was given (null: the next time the clock shows it).
    QTime time;
    QDate date;
    // WhenIdle: the loads that count, with their levels in percent. With neither given, both
    // count, at the levels the window has.
    std::optional<int> cpuPercent;
    std::optional<int> netPercent;
    // WhenExits: the process; WhenExitsName: the name its processes have.
    qint64 pid = 0;
    QString processName;
};

// Why a request was refused, for callers that answer with a named error.
enum class RequestError { None, BadValue, UnknownTask };

// The names of the tasks and events, as the command line and the bus write them.
QString taskName(TaskKind task);
std::optional<TaskKind> taskFromName(const QString& name);
QString eventName(OutsideEvent event);
std::optional<OutsideEvent> eventFromName(const QString& name);

// False, with a reason that does not repeat it, when `text` is longer than `bytes` in UTF-8;
// `what` names it in the reason ("the file name").
bool withinBound(const QString& text, int bytes, const QString& what, QString* error);
// The same for a program's arguments: their number and each one's length.
bool argumentsWithinBounds(const QStringList& arguments, QString* error);
// `text` as a refusal quotes it: whole when short, otherwise its beginning and its end.
QString quoted(const QString& text);

// "90", "90s", "45m", "1h30m", "2d12h", "01:30:00": a length from 1 second to a year.
// False, with a one-line reason in `error`, for anything else.
bool parseDuration(const QString& text, qint64* seconds, QString* error);
// "HH:MM[:SS]", or "YYYY-MM-DD HH:MM[:SS]" (also with a "T" between) for a moment at most a
// year after `now` and not before its second. `date` stays null without a date.
bool parseClockTime(
    const QString& text, const QDateTime& now, QTime* time, QDate* date, QString* error);
// A process number: a whole number from 1 up, as the system hands them out.
bool parseProcessNumber(const QString& text, qint64* pid, QString* error);
// A program's name as the system lists it: not empty, on one line, without a "/".
bool parseProgramName(const QString& text, QString* name, QString* error);
// A load level, 1 to 99 percent, as the window's sliders offer.
bool parsePercent(const QString& text, int* percent, QString* error);

// The file a task opens, made absolute against the current folder; a program name without a
// "/" is also looked up on PATH for Execute File. Empty, with the reason, when there is no such
// file.
QString resolveTaskFile(TaskKind task, const QString& file, QString* error);

// The moment a clock-time request is due, by the one rule the window's Time of day uses.
QDateTime requestDeadline(const RunRequest& request, const QDateTime& now);

// The bus's form of a request, Start(task, event, value): the task name followed by its file and
// arguments; "in", "at" or "when-idle"; the event's value as the command line writes it
// ("10m cpu=20 net=5" for the idle event).
struct BusRunArguments {
    QStringList task;
    QString event;
    QString value;
};
BusRunArguments toBusArguments(const RunRequest& request);
RequestError fromBusArguments(
    const BusRunArguments& arguments, const QDateTime& now, RunRequest* request, QString* error);

} // namespace scheduler
