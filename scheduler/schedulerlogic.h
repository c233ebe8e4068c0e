// The scheduler's rules that need no widget: identifiers, run lengths, texts and parsing.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

namespace scheduler {

// Item data of the event combo box; stored in the settings, so the values never change.
enum EventMode {
    EasyCounter = 0,
    FullCounter = 1,
    TimeOfDay = 2,
    UsageCpuNetwork = 3,
    // When a program ends: the warning minute follows its end.
    ProgramExit = 4,
    // When the user is away: no input for the idle time.
    UserAway = 5,
};

// Item data of the task combo box; stored in the settings, so the values never change.
enum TaskKind {
    Restart = 0,
    Shutdown = 1,
    Sleep = 2,
    Hibernate = 3,
    LogOff = 4,
    LockComputer = 5,
    PlayAudioFile = 6,
    ExecuteFile = 7,
};

// The tasks the task combo offers, in its order, for the given capability answers.
QList<TaskKind> offeredTasks(bool canShutdown, bool canSuspend, bool canHibernate);

// Run lengths in whole seconds.
int easyCounterSeconds(int value, int unitIndex);
int fullCounterSeconds(int days, int hours, int minutes, int seconds);
// Seconds from `now` to the next `target` within 24 hours; the same second gives 0.
int timeOfDaySeconds(const QTime& target, const QTime& now);
// The moment a Time of day run is due: the next moment at which the wall clock in `now`'s time
// zone shows `target` (to the second), so that a daylight-saving change in between moves
// nothing; the current second is due now. In the hour that the end of summer time repeats, a
// time still to come the second time round is due then, not a day later.
QDateTime timeOfDayDeadline(const QTime& target, const QDateTime& now);
// The moment `target` (to the second) is shown on `day` by the wall clock in `now`'s time zone:
// of two such moments the first not before `now`'s second (else the first); a clock time that
// the start of summer time skips is due at the jump, the first moment the clock shows a later
// time.
QDateTime timeOfDayDeadline(const QDate& day, const QTime& target, const QDateTime& now);
// Whether the moment of a day picked for Time of day is still to come (its second counts, as
// it is due). A pick is for one run: once this is false and no run waits for it, the day
// follows the time again.
bool pickedDayAhead(const QDate& day, const QTime& target, const QDateTime& now);
// Milliseconds from `now` to `deadline` on the wall clock, never below zero.
qint64 msecsUntil(const QDateTime& now, const QDateTime& deadline);

// The tick's decisions, over plain values.

// Whether the loads of the Usage event count as idle: a checked group compares its load with
// its level; with neither group checked the machine always counts as idle.
bool usageIsIdle(
    bool cpuChecked, int cpuLoad, int cpuLevel, bool netChecked, int netLoad, int netLevel);
// The same with the network sample possibly incomplete (`netKnown` false: interfaces came or
// went, so what they carried is not seen). Busy wins: a busy processor, or traffic at the level
// on the interfaces that were seen. Otherwise an incomplete sample is Unknown, and the idle time
// neither grows nor starts again.
enum class UsageState { Idle, Busy, Unknown };
UsageState usageState(bool cpuChecked, int cpuLoad, int cpuLevel, bool netChecked, int netLoad,
    int netLevel, bool netKnown);
// Whether this tick issues the one-minute warnings: once per run, never in the Usage event or
// while the user is away, which any input starts again.
bool warningDue(qint64 remainingMs, bool warned, int eventMode);
// Whether the notice window shows the seconds left, and whether it must be hidden.
bool noticeShowsSeconds(qint64 remainingMs);
bool noticeHides(qint64 remainingMs);
// Whether the run's time is up.
bool timeIsUp(qint64 remainingMs);

// Progress in percent for a run of `totalMs` with `remainingMs` left.
int progressPercent(qint64 remainingMs, qint64 totalMs);

// A length of time in whole seconds as the window writes it, in the language of the moment:
// "%n second(s)" below a minute, otherwise every unit from the largest one that is not zero
// down to the seconds, each with two digits ("01 h : 00 min : 05 sec"). Negative is nothing.
QString durationText(qint64 seconds);
// The remaining time as the status line and the tray's tool tip show it, without the leading
// "Remaining:": the duration of the whole seconds left.
QString remainingTimeText(qint64 remainingMs);
// A running task as the tray's tool tip names it: "Shutdown at 23:30 — in 1 h 29 min", the time
// left to the minute, and to the second in the last minute. The deadline's day is named when it
// is not today.
QString trayRunText(
    const QString& task, const QDateTime& deadline, const QDateTime& now, qint64 remainingMs);

// A message in another program's words, as the status line, the notices and the bus pass it on:
// on one line, and cut after a word with "…" once longer than `maxChars`, so that a chatty
// service cannot bury the rest of the window.
QString briefMessage(const QString& message, int maxChars = 160);

// `text` with a chance to wrap inside every run of more than `maxRun` characters without a
// space (a path, a bus name), so that a word-wrapped label need not grow wider than that.
// The chances are zero-width spaces, after a '.', '/', '_', '-' or ':' where there is one.
QString withWrapChances(const QString& text, int maxRun = 20);

// What the Execute File line holds: the file, and the parameter text with its leading space.
struct ExecuteCommand {
    QString file;
    QString parameters;
};
// When `isFile` says the whole text names a file, that file is taken whole with no parameters;
// only otherwise is the text split after the file name's first dot.
ExecuteCommand splitExecuteText(
    const QString& text, const std::function<bool(const QString&)>& isFile = {});

// Reads up to `count` decimal integers separated by `separator`, as "%d<sep>%d..." does:
// optional white space and sign before each number, the separators literal. Fills `values`
// from the front and returns how many numbers were read before the first mismatch.
int scanIntegers(const QString& text, QChar separator, int count, int* values);

} // namespace scheduler
