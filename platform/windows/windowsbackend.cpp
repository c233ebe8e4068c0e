// Assembles the Windows services. Every call goes through the wide-character API, so paths with
// characters outside the ANSI code page arrive intact.
#include "platform/windows/windowsbackend.h"

#include "platform/windows/windowsloadreaders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <limits>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h declares the types the other two use, so it comes first, on its own.
#include <windows.h>

#include <powrprof.h>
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

// The system folder with "/" separators; empty when Windows does not say.
QString systemDirectory()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const UINT length = GetSystemDirectoryW(buffer.data(), UINT(buffer.size()));
        if (length == 0)
            return QString();
        // A buffer too small is answered with the size needed, terminator included.
        if (length < buffer.size())
            return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(length)));
        if (length > longestPath)
            return QString();
        // Always grow, so that an answer out of line cannot keep the loop going.
        buffer.resize(qMax<size_t>(length, buffer.size() + 1));
    }
}

// shutdown.exe is taken from the system folder only, never looked up along PATH or in the
// current folder, where any program of that name could be waiting.
QString shutdownProgram()
{
    const QString folder = systemDirectory();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/shutdown.exe");
}

// Why the call just made failed, in the system's words where it has any.
Failure lastErrorFailure()
{
    const DWORD code = GetLastError();
    const QString text = code == ERROR_SUCCESS ? QString() : systemErrorText(code);
    if (text.isEmpty())
        return Failure {};
    return Failure { Failure::Reason::SystemMessage, text, QString() };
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
    bool canSuspend() override { return IsPwrSuspendAllowed() != FALSE; }
    bool canHibernate() override { return IsPwrHibernateAllowed() != FALSE; }

    bool canEndSession(SessionEnd what) override
    {
        if (what == SessionEnd::LogOff)
            return true;
        const QString program = shutdownProgram();
        return !program.isEmpty() && QFileInfo(program).isFile();
    }

    bool endSession(SessionEnd what, bool force) override
    {
        const QString program = shutdownProgram();
        if (program.isEmpty())
            return false;

        QStringList arguments;
        if (force)
            arguments << QStringLiteral("-f");
        switch (what) {
        case SessionEnd::Restart:
            // The two seconds give the program time to finish closing its window.
            arguments << QStringLiteral("-r") << QStringLiteral("-t") << QStringLiteral("2");
            break;
        case SessionEnd::Shutdown:
            arguments << QStringLiteral("-s") << QStringLiteral("-t") << QStringLiteral("2");
            break;
        case SessionEnd::LogOff:
            arguments << QStringLiteral("-l");
            break;
        }
        // Started directly with its own argument list; no command interpreter is involved.
        QProcess shutdown;
        shutdown.setProgram(QDir::toNativeSeparators(program));
        shutdown.setArguments(arguments);
        shutdown.setWorkingDirectory(QDir::toNativeSeparators(systemDirectory()));
        failure = Failure {};
        if (shutdown.startDetached())
            return true;
        failure = Failure { Failure::Reason::SystemMessage, shutdown.errorString(), QString() };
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
        const bool slept
            = SetSuspendState(hibernate ? TRUE : FALSE, force ? TRUE : FALSE, FALSE) != FALSE;
        if (!slept)
            failure = lastErrorFailure();
        return slept;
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

    bool openAddress(const QUrl& address) override
    {
        if (!address.isValid() || address.isLocalFile())
            return false;
        const HINSTANCE result = ShellExecuteW(nullptr, L"open",
            wide(address.toString(QUrl::FullyEncoded)), nullptr, nullptr, SW_SHOW);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

// A REG_DWORD under HKEY_LOCAL_MACHINE. Opening creates the key when it is missing, as the
// policy editor would; without administrator rights nothing can be opened, read or written.
class WindowsPolicyValue : public PolicyValue {
public:
    WindowsPolicyValue(const wchar_t* keyPath, const wchar_t* valueName)
        : keyPath(keyPath)
        , valueName(valueName)
    {
    }

    std::optional<quint32> read() override
    {
        HKEY key = open();
        if (key == nullptr)
            return std::nullopt;
        DWORD value = 0;
        DWORD size = sizeof value;
        const LSTATUS status = RegQueryValueExW(
            key, valueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size);
        RegCloseKey(key);
        // A longer value of another type leaves the buffer undefined: that reads as absent.
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        return quint32(value);
    }

    bool write(quint32 value) override
    {
        HKEY key = open();
        if (key == nullptr)
            return false;
        const DWORD data = value;
        const LSTATUS status = RegSetValueExW(
            key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }

private:
    HKEY open()
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                KEY_ALL_ACCESS, nullptr, &key, nullptr)
            != ERROR_SUCCESS)
            return nullptr;
        return key;
    }

    const wchar_t* keyPath;
    const wchar_t* valueName;
};

} // namespace

QString systemErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
            | FORMAT_MESSAGE_IGNORE_INSERTS,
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
    // there, and every user would then read that file.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    for (const char* variable : { "ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot" }) {
        const QString root = QDir::cleanPath(QDir::fromNativeSeparators(qEnvironmentVariable(variable)));
        if (root.isEmpty() || root == QLatin1String("."))
            continue;
        if (clean.compare(root, Qt::CaseInsensitive) == 0
            || clean.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace platform::windows
