// Everything Vesperon asks of the operating system, one small interface per concern.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>

class QObject;
#include <QList>
#include <QUrl>
#include <QVector>
#include <optional>

class QWindow;

namespace platform {

// Time as the scheduler needs it: a counting clock for elapsed time and the wall clock for the
// time of day.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds that keep counting while the machine sleeps but ignore changes of the wall
    // clock, so neither a suspend nor a daylight-saving jump is lost or invented.
    virtual qint64 elapsedMs() const = 0;
    // The local wall-clock date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds the machine has spent asleep (suspended or hibernated) since it started: a
    // rise between two readings says that it slept in between. 0 where the system cannot tell.
    virtual qint64 sleptMs() const { return 0; }
};

// Tells the moments a waiting program would otherwise have to look for again and again: the
// machine has just woken from sleep, or the wall clock has been set.
class TimeChanges {
public:
    virtual ~TimeChanges() = default;
    // `changed` is called through the event loop after each such moment, until `context` is
    // gone; a moment may be told more than once.
    virtual void watch(QObject* context, std::function<void()> changed) = 0;
};

// The three ways a session can end; all of them take the program down with them.
enum class SessionEnd { Restart, Shutdown, LogOff };

// What a capability probe found out. Unknown: the service is there but gave no answer in time,
// which says nothing about the capability itself.
enum class Capability { No, Yes, Unknown };

struct Capabilities {
    Capability shutdown = Capability::No;
    Capability suspend = Capability::No;
    Capability hibernate = Capability::No;
};

// Why the system refused or failed a request, as far as it said. The program words it; the
// system's own words are passed on as the system gave them.
struct Failure {
    enum class Reason {
        // Nothing is known beyond the failure itself.
        Unknown,
        // `text` is the system's own message.
        SystemMessage,
        // The system says the machine cannot do it at all.
        NotSupported,
        // The system says the user may not do it.
        NotPermitted,
        // The system would have asked for an authorisation first, and the request failed
        // without saying more; most likely nobody gave it.
        NotAuthorised,
        // The system did not answer in time.
        NoAnswer,
        // Another program holds it back: `text` is the program's name, `detail` the reason it
        // gave, both in its own words (`detail` may be empty).
        HeldBack,
        // The system knows no session of this user, so there is none to lock or end.
        NoSession,
    };
    Reason reason = Reason::Unknown;
    QString text;
    QString detail;

    bool operator==(const Failure& other) const
    {
        return reason == other.reason && text == other.text && detail == other.detail;
    }
};

// What the system answers about one request it may be asked for: No with the reason where it
// gave one, Unknown where it did not answer.
struct SessionAnswer {
    Capability can = Capability::Unknown;
    Failure why;
};

// The answers about every request a run may end in, asked together.
struct SessionChecks {
    SessionAnswer restart;
    SessionAnswer shutdown;
    SessionAnswer logOff;
    SessionAnswer lock;
    SessionAnswer suspend;
    SessionAnswer hibernate;
};

// Power management and the user's session.
class PowerSession {
public:
    virtual ~PowerSession() = default;

    // Capability probes, asked anew on each call.
    virtual bool canShutdown() = 0;
    virtual bool canSuspend() = 0;
    virtual bool canHibernate() = 0;
    // The three probes at once, for the task list. Answered within a short bound, so that a
    // slow or silent service cannot keep the window from showing; by default the three above.
    virtual Capabilities probeCapabilities();

    // Whether `what` can be requested at all right now; false when no service would take the
    // request or the system says it is not allowed. Asked before the window closes, because a
    // refusal after that could no longer be shown to the user.
    virtual bool canEndSession(SessionEnd what) = 0;
    // Sends the request. Called only after the settings are safely on disk. Returns false when
    // the request was refused or failed.
    virtual bool endSession(SessionEnd what, bool force) = 0;
    // True when endSession() learns the system's answer at once and leaves the program running
    // until the session ends around it (Windows): the request then goes out while the window
    // is still there to show a refusal. False when the program must be gone before it is sent.
    virtual bool endsSessionWhileOpen() const { return false; }

    // Whether there is a session of the user's own that could be asked to lock; asked at Start,
    // so that a lock that cannot happen is not waited for.
    virtual bool canLockSession() { return true; }
    // What canEndSession(), canLockSession() and the probes answer, asked all at once without
    // waiting: `done` gets the answers when they are in, which may be before this returns; it is
    // not called once `context` is gone. By default the calls above, answered at once.
    virtual void checkSession(QObject* context, std::function<void(const SessionChecks&)> done);
    // Asks for the user's own session to be locked and returns at once. `done` learns whether
    // the session was locked (false: refused or failed) when the answer comes, which may be
    // before this returns; it is not called once `context` is gone.
    virtual void lockSession(QObject* context, std::function<void(bool locked)> done) = 0;

    // Suspends to RAM (or to disk when `hibernate`) and returns after the machine has resumed.
    // False when the request was refused or failed.
    virtual bool suspend(bool hibernate, bool force) = 0;

    // While true, the system's idle timer may not put the machine to sleep (the alarm that
    // woke it is playing); a backend without such a hold ignores it.
    virtual void keepAwake(bool awake) { (void)awake; }
    // While `why` is not empty, the desktop's automatic sleep on idle is held back, with `why`
    // (the task and its time) as the reason the system shows; empty lets it go again. A sleep
    // the user asks for is not held back. Returns at once; a backend without such a hold
    // ignores it.
    virtual void holdIdleSleep(const QString& why) { (void)why; }

    // Why the last of canEndSession(), endSession() and suspend() that answered false did so,
    // or, read inside lockSession()'s `done`, why the lock failed. A backend that cannot tell
    // says Unknown.
    virtual Failure lastFailure() const { return Failure {}; }
};

// A timer that wakes the machine from sleep or hibernation.
class WakeTimer {
public:
    virtual ~WakeTimer() = default;
    // Whether an alarm could be set at all, asked when a run with a wake-up starts, so that
    // nobody relies on an alarm that will not ring.
    virtual bool canArm() = 0;
    // Arms the alarm `secondsFromNow` ahead (0 is allowed). False when no alarm could be set.
    virtual bool arm(qint64 secondsFromNow) = 0;
    // The same without waiting, for an alarm that may need an authorisation first: `done` learns
    // whether it was set, which may be before this returns; it is not called once `context` is
    // gone. By default arm(), answered at once.
    virtual void armAsync(
        qint64 secondsFromNow, QObject* context, std::function<void(bool armed)> done)
    {
        (void)context;
        done(arm(secondsFromNow));
    }
    // Clears an alarm set by arm() or armAsync(); harmless when none is set. Returns at once.
    virtual void cancel() = 0;
};

// Starting programs and opening documents and addresses.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens `file` (a document, folder, address or program) and returns at once; `parameters`
    // is handed to a program as its arguments, never to a command interpreter. False when
    // nothing could be opened.
    virtual bool open(const QString& file, const QString& parameters) = 0;
    // The same with the program's arguments given one by one: each reaches it as it stands,
    // an empty one too. A document, folder or address is opened as open() opens it.
    virtual bool openWithArguments(const QString& file, const QStringList& arguments) = 0;
    // The parameter text that open() hands on as exactly `arguments`: the inverse of the
    // backend's split, so that a list can be shown and kept as one line.
    virtual QString parameterText(const QStringList& arguments) const = 0;
    // Hands a web address to the default browser and returns at once. Unlike open(), never
    // reads the address as a file name, so an address from the network cannot start a program
    // that happens to lie under a similar path. False when nothing took it.
    virtual bool openAddress(const QUrl& address) = 0;
    // Why the last open() or openWithArguments() that returned false failed, as far as the
    // system said (the system's own words where it gave any).
    virtual Failure lastFailure() const { return {}; }
};

// One 32-bit value of the system's policy store, e.g. whether the shutdown event tracker asks
// for a reason on every shutdown (1 means it does).
class PolicyValue {
public:
    virtual ~PolicyValue() = default;
    // The stored value; nothing when it is absent or cannot be read.
    virtual std::optional<quint32> read() = 0;
    // Whether this process may store a value, asked without changing anything.
    virtual bool canWrite() { return true; }
    // Stores `value`; false when it could not be stored (for example without the right to).
    virtual bool write(quint32 value) = 0;
};

// A picture of the whole desktop from the desktop session itself, for sessions in which a
// program may not read the screen (Wayland).
class DesktopPicture {
public:
    virtual ~DesktopPicture() = default;
    // Asks for a picture without asking the user, and waits at most `timeoutMs` for it while
    // events go on being delivered (user input excepted). Returns the local file the desktop
    // wrote the picture to; empty when it refused, failed or did not answer in time.
    virtual QString request(int timeoutMs) = 0;
};

// Something the user must learn of even when nobody watches the window.
struct Notice {
    QString title;
    QString text;
    // A refused task: it stays on screen until the user has seen it.
    bool critical = false;
};

// The desktop's own notification service, for desktops without a tray that can show messages.
class Notifications {
public:
    virtual ~Notifications() = default;
    // Hands `notice` on and returns at once; the answer, if any, comes through the event loop.
    // It takes the place of the program's previous notice instead of stacking below it. False
    // when it is known at once that no service will take it.
    virtual bool show(const Notice& notice) = 0;
    // Lets events through until the notices handed on have reached the service, or at most
    // `timeoutMs`: at the end of the program no event loop runs to send them any more.
    virtual void finishSending(int timeoutMs) { Q_UNUSED(timeoutMs); }
    // Whether a tray icon's own messages would end up at this same service, sent by the
    // toolkit under another name and icon (a StatusNotifierItem tray): the program's notices
    // then come here instead, so that the desktop hears one voice. May ask the bus and wait
    // for it briefly; the answer holds for the program's life, as the toolkit's choice does.
    virtual bool servesTray() { return false; }
};

// Whether the window system keeps a window that asks for it above all others.
enum class StayOnTop {
    Available,
    // Native Wayland: a client cannot place its window at all.
    NotOnWayland,
    // The X11 window manager does not offer the "above" state.
    NotByWindowManager,
};

// Asked of the running window system; needs the application object.
StayOnTop stayOnTopSupport();

// Asks the window manager to leave the not yet shown `window` out of the task bar and the
// window switcher (X11; elsewhere the window's kind says so). Call it before each show.
void keepOutOfTaskbar(QWindow* window);

// Processor times of the whole machine, summed over all processors, in one unit of the
// backend's choosing (only their ratios are used). `kernel` includes `idle`, so the busy time is
// kernel + user - idle.
struct ProcessorTimes {
    qint64 idle = 0;
    qint64 kernel = 0;
    qint64 user = 0;
};

class ProcessorTimesReader {
public:
    virtual ~ProcessorTimesReader() = default;
    // The current totals; all zero when the system does not tell.
    virtual ProcessorTimes read() = 0;
};

// One row of the machine's interface list.
struct InterfaceCounters {
    // Tells interfaces apart from one reading to the next; the same interface keeps its value.
    quint64 identity = 0;
    // The hardware address; length 0 when the interface has none.
    quint8 address[8] = {};
    quint8 addressLength = 0;
    // Octet counters since the interface came up; they wrap at 2^32.
    quint32 received = 0;
    quint32 sent = 0;
};

class InterfaceTableReader {
public:
    virtual ~InterfaceTableReader() = default;
    // Replaces `rows` with every interface of the machine, in the system's order. False when the
    // list could not be read this time; `rows` is then unspecified. Reuses the vector's storage.
    virtual bool read(QVector<InterfaceCounters>& rows) = 0;
    // A count of the interfaces that came or went, as far as the reader learns of them between
    // two reads: one that came and went between them shows only here. A reader that cannot tell
    // keeps it at 0.
    virtual quint64 linkChanges() const { return 0; }
};

// One running program, as the list to pick from shows it.
struct ProcessInfo {
    qint64 pid = 0;
    // When the process started, in the system's own unit: with the number it names one process,
    // never a later one that was given the same number.
    quint64 startTime = 0;
    QString name;
    QString commandLine;
    QString owner;
};

// A process being waited for. It stays with the process it was made for: a number that the
// system hands to a new process later is never taken for it.
class ProcessWatch {
public:
    virtual ~ProcessWatch() = default;
    // Whether the process has ended, asked anew on each call.
    virtual bool hasEnded() = 0;
    // The program's name, as it was when the watch began.
    virtual QString name() const = 0;
    virtual qint64 pid() const = 0;
};

// The running programs of the user, and waiting for one to end.
class Processes {
public:
    virtual ~Processes() = default;
    // The user's own processes, this program left out, in the order of their numbers.
    virtual QList<ProcessInfo> list() = 0;
    // Begins to watch process `pid`; with a `startTime` other than 0, only if it is still the
    // process that started then. `ended` is called once when it ends, from the event loop, never
    // once `context` is gone. Null when no such process runs.
    virtual std::unique_ptr<ProcessWatch> watch(
        qint64 pid, quint64 startTime, QObject* context, std::function<void()> ended)
        = 0;
};

// How long the user has given no input (keys, pointer), as the desktop knows it.
class IdleTime {
public:
    virtual ~IdleTime() = default;
    // Milliseconds since the last input; nothing when no source tells it now.
    virtual std::optional<qint64> idleMs() = 0;
    // Whether a source tells it; false, with the reason in `why`, when none does.
    virtual bool available(QString* why) = 0;
};

// The backend in use. Each pointer is owned by whoever installed it; the default backend lives
// for the whole process.
struct Services {
    Clock* clock = nullptr;
    PowerSession* power = nullptr;
    WakeTimer* wake = nullptr;
    Shell* shell = nullptr;
    PolicyValue* shutdownTracker = nullptr;
    // Null where the backend has no such service.
    DesktopPicture* picture = nullptr;
    // May be null: the load meters then read 0.
    ProcessorTimesReader* processorTimes = nullptr;
    InterfaceTableReader* interfaces = nullptr;
    // Null where the desktop offers no notification service of its own (there the tray's
    // balloons are the only messages).
    Notifications* notifications = nullptr;
    // Null where the backend cannot wait for a program to end.
    Processes* processes = nullptr;
    // Null where the backend has no idle time of the user.
    IdleTime* idle = nullptr;
    // Null where the system does not tell: a waiting run then looks at the clocks every second.
    TimeChanges* timeChanges = nullptr;
};

// The services of the running backend; the default one is chosen in exactly one place.
Services& services();
// Replaces the services (tests install fakes); returns the previous ones.
Services setServices(const Services& replacement);

// The system this build is for, where what the program says depends on it (the systems named
// as supported, the help for a task the machine does not offer).
enum class OperatingSystem { Linux, Windows };
OperatingSystem operatingSystem();

// A program of the Windows subsystem has no console of its own: started from one, it writes to
// that console (its help, its answers, its refusals) unless its output was redirected. Elsewhere
// nothing to do.
void useParentConsole();
// Without any word of the session bus in the environment (as under cron), the user's own bus
// socket in the system's runtime folder is the session bus, when it is there. Elsewhere
// nothing to do.
void findUserSessionBus();
// Whether the program starts with the user's desktop session ("-auto --hidden", from an XDG
// autostart entry of its own); nothing where this platform keeps no such entry (on Windows the
// installer's choice stands).
std::optional<bool> startsWithSession();
// Writes or removes that entry; false when it could not.
bool setStartsWithSession(bool on);
// A run typed into a terminal must not end with it: starts the program again apart from the
// terminal and returns the exit status to end with, once that copy has answered (0 started,
// 2 refused, …). Nothing when this process goes on itself (no terminal, or this is the copy).
std::optional<int> startApartFromTerminal(char** argv);
// In that copy, from before the run starts: answerStarter() gives the terminal back with
// `status`. Elsewhere both do nothing.
void takeAnswerChannel();
void answerStarter(int status);
// Writes `text` to `stream` (stdout, stderr) and flushes it: into a console as its characters,
// whatever the console's code page; elsewhere in the local 8-bit encoding.
void printText(std::FILE* stream, const QString& text);

// Calls `ended` through `context`'s event loop each time the program is asked to end from
// outside (SIGTERM, SIGINT, SIGHUP), instead of the program ending at once; a later call does
// nothing. Where the system sends no such signals (Windows asks through its messages), nothing.
void watchTerminationSignals(QObject* context, std::function<void()> ended);

// The program's arguments, its path first, as the user gave them: on Windows from the wide
// command line, so that characters outside the local code page arrive intact.
QStringList programArguments(int argc, char** argv);

// Whether the library file at `path` can be loaded without the loader touching memory past its
// end, which kills the process on Linux (a file cut short by a full disk or a broken copy).
// Where the system refuses such a file itself (Windows), true.
bool libraryFileIsWhole(const QString& path);

// Full path of the running executable, usable before main() runs; empty when unknown.
QString executablePath();

// True when `path` exists and may be written: the process has the right and the entry is not
// marked read-only (which matters when running as root, where the right alone is always given).
bool isWritablePath(const QString& path);

// True for a folder of the operating system or of its installed programs, which every user of
// the machine shares (/usr/bin, C:\\Program Files, …), and for anything inside one; on Windows
// also the user's own program folder (%LOCALAPPDATA%\\Programs), where installed copies lie.
bool isSystemFolder(const QString& path);

// True when `path` belongs to the user running the program. Where the system has no owner for
// a file in this sense (Windows), whether it can be written decides alone, and this is true.
bool isOwnedByUser(const QString& path);

// From now on a large block the program frees goes back to the system at once, instead of
// staying with the process for later: a caller's one oversized message must not leave the
// program that much bigger for the rest of its run. Nothing where the system does so anyway.
void returnLargeBlocks();

// The folder where the user's programs keep their settings ("/" separators, no trailing one).
QString userConfigRoot();

// One Vesperon per user and session where no session bus decides it (Windows). The name is the
// same for every program of this user in this session and differs for any other user or
// session; fit for a local server's name.
QString instanceName();
// Claims the instance `name` for the rest of this process's life; false while another process
// holds it. True where the platform keeps no such claim (the session bus decides there).
bool claimInstance(const QString& name);
// Whether the process at the other end of a local connection (the socket descriptor of a
// QLocalSocket) runs as this program's user.
bool peerIsOwnUser(qintptr descriptor);
// Lets the process at the other end of a local connection bring its window to the front, which
// Windows allows only a program the user is working with; elsewhere nothing to do.
void letPeerTakeForeground(qintptr descriptor);

// A folder of the user's own for this login that can be written when the disks cannot (on Linux
// $XDG_RUNTIME_DIR, a memory file system; "/" separators); empty when there is none.
QString userRuntimeFolder();

// Marks the file open at `handle` (as QFileDevice::handle() gives it) as being written by this
// process until it is closed, so that isBeingWritten() in another process learns of it.
void markBeingWritten(int handle);
// True while some process writes the file at `path` and has marked it so. Where the system keeps
// an open file from being removed anyway (Windows), always false.
bool isBeingWritten(const QString& path);

} // namespace platform
