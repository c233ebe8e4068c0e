// Assembles the Windows services. Every call goes through the wide-character API, so paths with
// characters outside the ANSI code page arrive intact.
#include "platform/windows/windowsbackend.h"

#include "platform/windows/systemcalls.h"
#include "platform/windows/windowsloadreaders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <vector>

#include <io.h>
#include <sddl.h>
#include <shellapi.h>

namespace platform::windows {

namespace {

// QString holds UTF-16 and so does wchar_t on Windows; the text must outlive the call it is
// handed to.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must be UTF-16 here");
const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The longest path the wide-character API accepts, terminator included.
constexpr DWORD longestPath = 32768;

// Why a call failed with `code`, in the system's words where it has any.
Failure errorFailure(DWORD code)
{
    const QString text = code == ERROR_SUCCESS ? QString() : systemErrorText(code);
    if (text.isEmpty())
        return Failure {};
    return Failure { Failure::Reason::SystemMessage, text, QString() };
}

Failure lastErrorFailure()
{
    return errorFailure(GetLastError());
}

// Whether the machine uses Modern Standby. mingw-w64's structure predates the member and calls
// its byte spare; it lies three bytes after FastSystemS4, after Hiberboot and WakeAlarmPresent.
bool aoAc(const SYSTEM_POWER_CAPABILITIES& capabilities)
{
    constexpr size_t offset = offsetof(SYSTEM_POWER_CAPABILITIES, FastSystemS4) + 3;
    static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, FastSystemS4) == 0x11,
        "the layout Windows documents for SYSTEM_POWER_CAPABILITIES");
    return reinterpret_cast<const BYTE*>(&capabilities)[offset] != 0;
}

// Modern Standby (S0 low-power idle) replaces the sleep states a program can ask for: on such a
// machine a request to sleep does not suspend to memory.
bool onlyModernStandby()
{
    SYSTEM_POWER_CAPABILITIES capabilities {};
    if (!systemCalls().getPwrCapabilities(&capabilities))
        return false;
    return aoAc(capabilities) && !capabilities.SystemS1 && !capabilities.SystemS2
        && !capabilities.SystemS3;
}

class WindowsClock : public Clock {
public:
    // GetTickCount64 keeps counting through sleep and hibernation and does not follow changes
    // of the wall clock or the time zone.
    qint64 elapsedMs() const override { return qint64(GetTickCount64()); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class WindowsPowerSession : public PowerSession {
public:
    bool canShutdown() override { return IsPwrShutdownAllowed() != FALSE; }
    bool canSuspend() override { return IsPwrSuspendAllowed() != FALSE && !onlyModernStandby(); }
    bool canHibernate() override { return IsPwrHibernateAllowed() != FALSE; }

    bool canEndSession(SessionEnd what) override
    {
        failure = Failure {};
        if (what == SessionEnd::LogOff)
            return true;
        // A token without the privilege (a policy took the right to shut down away) cannot
        // end the session for everyone; enabling it once is all the request needs later.
        const DWORD error = enableShutdownPrivilege();
        if (error == ERROR_SUCCESS)
            return true;
        failure = errorFailure(error);
        return false;
    }

    bool endsSessionWhileOpen() const override { return true; }

    bool endSession(SessionEnd what, bool force) override
    {
        failure = Failure {};
        UINT flags = EWX_LOGOFF;
        if (what != SessionEnd::LogOff) {
            const DWORD error = enableShutdownPrivilege();
            if (error != ERROR_SUCCESS) {
                failure = errorFailure(error);
                return false;
            }
            flags = what == SessionEnd::Restart ? EWX_REBOOT : EWX_POWEROFF;
        }
        // Without force every program is asked first and may keep its unsaved work from being
        // lost (a "Save changes?" question holds the end until it is answered).
        if (force)
            flags |= EWX_FORCE;
        // A planned end for a reason of its own: an unplanned one may make Windows collect
        // a report of the system's state first, and shows as unexpected in its event log.
        constexpr DWORD reason
            = SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;
        // The answer says only whether Windows took the request; programs may still object.
        if (systemCalls().exitWindowsEx(flags, reason))
            return true;
        failure = lastErrorFailure();
        return false;
    }

    void lockSession(QObject*, std::function<void(bool)> done) override
    {
        failure = Failure {};
        const bool locked = LockWorkStation() != FALSE;
        if (!locked)
            failure = lastErrorFailure();
        done(locked);
    }

    // Wake events stay enabled, or the wake-up timer could not end the sleep.
    bool suspend(bool hibernate, bool force) override
    {
        failure = Failure {};
        const DWORD error = enableShutdownPrivilege();
        if (error != ERROR_SUCCESS) {
            failure = errorFailure(error);
            return false;
        }
        const bool slept
            = systemCalls().setSuspendState(hibernate ? TRUE : FALSE, force ? TRUE : FALSE, FALSE)
            != FALSE;
        if (!slept)
            failure = lastErrorFailure();
        return slept;
    }

    void keepAwake(bool awake) override
    {
        // Continuous, so that the idle timer cannot put the machine to sleep until cleared;
        // the display may still go dark.
        systemCalls().setThreadExecutionState(
            awake ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
    }

    Failure lastFailure() const override { return failure; }

private:
    Failure failure;
};

class WindowsWakeTimer : public WakeTimer {
public:
    WindowsWakeTimer() = default;
    // A timer left armed would wake the machine long after the program is gone.
    ~WindowsWakeTimer() override { cancel(); }

    WindowsWakeTimer(const WindowsWakeTimer&) = delete;
    WindowsWakeTimer& operator=(const WindowsWakeTimer&) = delete;

    bool canArm() override
    {
        HANDLE probe = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        if (probe == nullptr)
            return false;
        CloseHandle(probe);
        return true;
    }

    bool arm(qint64 secondsFromNow) override
    {
        cancel();

        // The due time counts in 100 ns steps; it must not overflow on the way.
        constexpr qint64 ticksPerSecond = 10000000;
        const qint64 seconds = qMax<qint64>(secondsFromNow, 0);
        if (seconds > std::numeric_limits<qint64>::max() / ticksPerSecond)
            return false;
        LARGE_INTEGER due;
        // Negative means relative to now, so a change of the wall clock cannot move the wake-up.
        due.QuadPart = -seconds * ticksPerSecond;

        // Unnamed, so no other process can reach it; auto-reset, as nobody waits on it.
        timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        if (timer == nullptr)
            return false;

        SetLastError(ERROR_SUCCESS);
        const bool set = SetWaitableTimer(timer, &due, 1000, nullptr, nullptr, TRUE) != FALSE;
        // ERROR_NOT_SUPPORTED after a success: the timer runs but cannot wake the machine, which
        // is the only thing it is here for.
        if (!set || GetLastError() == ERROR_NOT_SUPPORTED) {
            if (set)
                CancelWaitableTimer(timer);
            CloseHandle(timer);
            timer = nullptr;
            return false;
        }
        return true;
    }

    void cancel() override
    {
        if (timer == nullptr)
            return;
        CancelWaitableTimer(timer);
        CloseHandle(timer);
        timer = nullptr;
    }

private:
    HANDLE timer = nullptr;
};

// One argument as a program's start-up code takes it apart again (the rules of
// CommandLineToArgvW and of the C run-time): quoted when it is empty or holds a blank or a
// quote; inside, a quote is escaped with a backslash, and backslashes only count before a
// quote, so those are doubled.
QString quotedArgument(const QString& argument)
{
    static const QString special = QStringLiteral(" \t\n\v\"");
    if (!argument.isEmpty() && std::none_of(argument.begin(), argument.end(), [](QChar c) {
            return special.contains(c);
        }))
        return argument;
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    // The closing quote follows: the backslashes before it are doubled too.
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    return quoted + QLatin1Char('"');
}

class WindowsShell : public Shell {
public:
    bool open(const QString& file, const QString& parameters) override
    {
        if (file.isEmpty())
            return false;
        // Local paths arrive with "/" and not every shell handler accepts that; addresses and
        // bare program names go on exactly as given.
        const QString target = QFileInfo::exists(file) ? QDir::toNativeSeparators(file) : file;
        // The parameter text becomes the program's command line exactly as given; it is never
        // wrapped into a command for an interpreter.
        const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide(target),
            parameters.isEmpty() ? nullptr : wide(parameters), nullptr, SW_SHOW);
        // Values up to 32 are error codes.
        return reinterpret_cast<INT_PTR>(result) > 32;
    }

    // A program gets one command line, which its own start-up code splits.
    bool openWithArguments(const QString& file, const QStringList& arguments) override
    {
        return open(file, parameterText(arguments));
    }

    QString parameterText(const QStringList& arguments) const override
    {
        QStringList quoted;
        for (const QString& argument : arguments)
            quoted << quotedArgument(argument);
        return quoted.join(QLatin1Char(' '));
    }

    bool openAddress(const QUrl& address) override
    {
        if (!address.isValid() || address.isLocalFile())
            return false;
        const HINSTANCE result = ShellExecuteW(nullptr, L"open",
            wide(address.toString(QUrl::FullyEncoded)), nullptr, nullptr, SW_SHOW);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

// A REG_DWORD under HKEY_LOCAL_MACHINE, a policy of the whole machine: read with query access
// alone, so that reading changes nothing, and written only by a process that may.
class WindowsPolicyValue : public PolicyValue {
public:
    WindowsPolicyValue(const wchar_t* keyPath, const wchar_t* valueName)
        : keyPath(keyPath)
        , valueName(valueName)
    {
    }

    std::optional<quint32> read() override
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD type = REG_NONE;
        DWORD value = 0;
        DWORD size = sizeof value;
        const LSTATUS status = RegQueryValueExW(
            key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
        RegCloseKey(key);
        // A value of another type or size is not the policy's.
        if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
            return std::nullopt;
        return quint32(value);
    }

    bool canWrite() override
    {
        // The key when it is there, else the nearest folder above it that a write would
        // create it in: opening for that access asks the system's access check and changes
        // nothing.
        std::wstring path = keyPath;
        REGSAM access = KEY_SET_VALUE;
        for (;;) {
            HKEY key = nullptr;
            const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key);
            if (status == ERROR_SUCCESS) {
                RegCloseKey(key);
                return true;
            }
            const size_t cut = path.find_last_of(L'\\');
            if (status != ERROR_FILE_NOT_FOUND || cut == std::wstring::npos)
                return false;
            path.resize(cut);
            access = KEY_CREATE_SUB_KEY;
        }
    }

    bool write(quint32 value) override
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                KEY_SET_VALUE, nullptr, &key, nullptr)
            != ERROR_SUCCESS)
            return false;
        const DWORD data = value;
        const LSTATUS status = RegSetValueExW(
            key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }

private:
    const wchar_t* keyPath;
    const wchar_t* valueName;
};

} // namespace

SystemCalls& systemCalls()
{
    static SystemCalls calls { ::ExitWindowsEx, ::SetSuspendState, ::GetPwrCapabilities,
        ::SetThreadExecutionState };
    return calls;
}

DWORD enableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return GetLastError();
    TOKEN_PRIVILEGES privileges {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD error = ERROR_SUCCESS;
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        error = GetLastError();
    } else {
        // Succeeds also when the token lacks the privilege; only the last error tells.
        SetLastError(ERROR_SUCCESS);
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        error = GetLastError();
    }
    CloseHandle(token);
    return error;
}

QString systemErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || !buffer)
        return QString();
    QString text = QString::fromWCharArray(buffer, int(length));
    LocalFree(buffer);
    // The system ends its texts with a line break and may break long ones.
    return text.simplified();
}

Services defaultServices()
{
    static WindowsClock clock;
    static WindowsPowerSession power;
    static WindowsWakeTimer wake;
    static WindowsShell shell;
    static WindowsPolicyValue shutdownTracker(
        L"Software\\Policies\\Microsoft\\Windows NT\\Reliability", L"ShutdownReasonOn");
    Services services { &clock, &power, &wake, &shell, &shutdownTracker };
    services.processorTimes = processorTimesReader();
    services.interfaces = interfaceTableReader();
    return services;
}

void useParentConsole()
{
    // A stream the caller redirected (a pipe, a file) stays where it goes.
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool outUnset = unset(STD_OUTPUT_HANDLE);
    const bool errUnset = unset(STD_ERROR_HANDLE);
    if (!outUnset && !errUnset)
        return;
    // Started from Explorer or a shortcut there is no console to attach to, and none is made.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (outUnset && std::freopen("CONOUT$", "w", stdout))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (errUnset && std::freopen("CONOUT$", "w", stderr))
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool printToConsole(std::FILE* stream, const QString& text)
{
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(handle, wide(text), DWORD(text.size()), &written, nullptr);
    return true;
}

QStringList programArguments()
{
    QStringList arguments;
    int count = 0;
    wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (split == nullptr)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments << QString::fromWCharArray(split[i]);
    LocalFree(split);
    return arguments;
}

QString executablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD size = DWORD(buffer.size());
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0)
            return QString();
        // A name that fills the whole buffer was cut short.
        if (length < size)
            return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(length)));
        if (size >= longestPath)
            return QString();
        buffer.resize(qMin<DWORD>(size * 2, longestPath));
    }
}

QString userConfigRoot()
{
    // The roaming application data folder, where a user's settings follow them between machines.
    QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/AppData/Roaming");
    return base;
}

bool isWritablePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (info.isDir()) {
        // A folder's read-only attribute means nothing to the system and its rights are too
        // involved to read (Program Files, a share, a virtualised folder): only creating and
        // deleting a file there tells.
        const QString probe = QDir(path).filePath(
            QStringLiteral(".vesperon-write-test-%1").arg(GetCurrentProcessId()));
        const HANDLE handle
            = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(probe).utf16()),
                GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(handle);
        return true;
    }
    // The read-only attribute, which the mode bits reflect.
    if (!(info.permissions() & QFile::WriteOwner))
        return false;
    // A file another program holds open for writing, or one the user has no right to, is not
    // writable although its attribute says so.
    const HANDLE handle
        = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
            GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

bool isSystemFolder(const QString& path)
{
    // The folders Windows installs itself and its programs into; an elevated run could write
    // there, and every user would then read that file. The user's own program folder is one too:
    // what lies there is an installed program, not a portable copy.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    QStringList roots;
    for (const char* variable :
        { "ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot" })
        roots << qEnvironmentVariable(variable);
    // Where the installer puts the program without elevation.
    const QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    if (!localAppData.isEmpty())
        roots << localAppData + QStringLiteral("/Programs");
    for (const QString& folder : roots) {
        const QString root = QDir::cleanPath(QDir::fromNativeSeparators(folder));
        if (root.isEmpty() || root == QLatin1String("."))
            continue;
        if (clean.compare(root, Qt::CaseInsensitive) == 0
            || clean.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {

// The user a process token runs as; empty when it cannot be read.
std::vector<BYTE> tokenUser(HANDLE token)
{
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return {};
    return buffer;
}

std::vector<BYTE> processUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    std::vector<BYTE> user = tokenUser(token);
    CloseHandle(token);
    return user;
}

PSID sidOf(std::vector<BYTE>& user)
{
    return user.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

} // namespace

QString instanceName()
{
    std::vector<BYTE> user = processUser(GetCurrentProcess());
    QString sid = QStringLiteral("unknown");
    wchar_t* text = nullptr;
    if (PSID own = sidOf(user); own && ConvertSidToStringSidW(own, &text)) {
        sid = QString::fromWCharArray(text);
        LocalFree(text);
    }
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return QStringLiteral("vesperon-%1-%2").arg(sid).arg(session);
}

bool claimInstance(const QString& name)
{
    // In the session's own namespace, so that another session's Vesperon is not this one's;
    // never closed, so that the claim ends with the process and only then.
    const QString scoped = QStringLiteral("Local\\") + name;
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, wide(scoped));
    if (mutex == nullptr)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

bool peerIsOwnUser(qintptr handle)
{
    const HANDLE pipe = reinterpret_cast<HANDLE>(handle);
    ULONG pid = 0;
    // The other end: the server for a client, the client for a server.
    if (!GetNamedPipeServerProcessId(pipe, &pid) || pid == GetCurrentProcessId()) {
        if (!GetNamedPipeClientProcessId(pipe, &pid))
            return false;
    }
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr)
        return false;
    std::vector<BYTE> peer = processUser(process);
    CloseHandle(process);
    std::vector<BYTE> own = processUser(GetCurrentProcess());
    return sidOf(peer) && sidOf(own) && EqualSid(sidOf(peer), sidOf(own));
}

void letPeerTakeForeground(qintptr handle)
{
    ULONG pid = 0;
    if (GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(handle), &pid))
        AllowSetForegroundWindow(pid);
}

QStringList programArguments(int argc, char** argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return programArguments();
}

bool isOwnedByUser(const QString& path)
{
    Q_UNUSED(path);
    return true;
}

QString userRuntimeFolder()
{
    return QDir::fromNativeSeparators(QDir::tempPath());
}

void markBeingWritten(int handle)
{
    Q_UNUSED(handle);
}

bool isBeingWritten(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

void returnLargeBlocks()
{
}

StayOnTop stayOnTopSupport()
{
    return StayOnTop::Available;
}

OperatingSystem operatingSystem()
{
    return OperatingSystem::Windows;
}

void watchTerminationSignals(QObject* context, std::function<void()> ended)
{
    Q_UNUSED(context);
    Q_UNUSED(ended);
}

bool libraryFileIsWhole(const QString& path)
{
    Q_UNUSED(path);
    return true;
}

void findUserSessionBus()
{
}

std::optional<int> startApartFromTerminal(char** argv)
{
    (void)argv;
    return std::nullopt;
}

void takeAnswerChannel()
{
}

void answerStarter(int status)
{
    (void)status;
}

std::optional<bool> startsWithSession()
{
    return std::nullopt;
}

bool setStartsWithSession(bool on)
{
    (void)on;
    return false;
}

} // namespace platform::windows
