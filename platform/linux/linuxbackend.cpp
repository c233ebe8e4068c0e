// Assembles the Linux services.
#include "platform/linux/linuxbackend.h"
#include "platform/linux/autostartentry.h"
#include "platform/linux/busprobe.h"

#include "platform/linux/desktopidle.h"
#include "platform/linux/desktopnotifications.h"
#include "platform/linux/elffile.h"
#include "platform/linux/linuxclock.h"
#include "platform/linux/linuxshell.h"
#include "platform/linux/linuxtimechanges.h"
#include "platform/linux/logindsession.h"
#include "platform/linux/netlinkinterfaces.h"
#include "platform/linux/portalscreenshot.h"
#include "platform/linux/procprocesses.h"
#include "platform/linux/procstatreader.h"
#include "platform/linux/rtcwaketimer.h"
#include "platform/linux/terminalapart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QSocketNotifier>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <limits.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::linuxbackend {

namespace {

QString executableDir()
{
    const QString exe = executablePath();
    return exe.isEmpty() ? QString() : QFileInfo(exe).path();
}

} // namespace

Services defaultServices()
{
    static LinuxClock clock;
    static LogindSession power;
    // An installed program finds its helper relative to itself, whatever the prefix.
    static RtcWakeTimer wake(QStringLiteral("/sys/class/rtc/rtc0/wakealarm"),
        installedHelperPath(executableDir(), QStringLiteral(VESPERON_HELPER_DIR_FROM_BIN)));
    static LinuxShell shell;
    static PortalScreenshot picture;
    static ProcStatReader processorTimes;
    static NetlinkInterfaceTable interfaces;
    static DesktopNotifications notifications;
    static ProcProcesses processes;
    static DesktopIdle idle([] { return power.systemBusAsFound(); });
    static LinuxTimeChanges timeChanges([] { return power.answeringSystemBus(); });
    // Linux has no shutdown event tracker: its box is hidden and keeps nothing.
    return Services { &clock, &power, &wake, &shell, nullptr, &picture, &processorTimes,
        &interfaces, &notifications, &processes, &idle, &timeChanges };
}

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// Whether the window manager lists `state` among what it supports (_NET_SUPPORTED); false
// without a window manager that says so.
bool windowManagerSupports(const char* state)
{
    const auto* x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t wanted = atom(connection, state);
    if (!screen || supported == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        found = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    free(reply);
    return found;
}

} // namespace

StayOnTop stayOnTopSupport()
{
    const QString plugin = QGuiApplication::platformName();
    // "wayland", "wayland-egl" and the other variants of the native plugin.
    if (plugin.startsWith(QLatin1String("wayland")))
        return StayOnTop::NotOnWayland;
    if (plugin != QLatin1String("xcb"))
        return StayOnTop::Available;
    return windowManagerSupports("_NET_WM_STATE_ABOVE") ? StayOnTop::Available
                                                        : StayOnTop::NotByWindowManager;
}

void keepOutOfTaskbar(QWindow* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    QList<xcb_atom_t> states;
    // Qt keeps what stands there when it adds its own states at the map.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i)
            states << atoms[i];
        free(reply);
    }
    for (const char* name : { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" }) {
        const xcb_atom_t wanted = atom(connection, name);
        if (wanted != XCB_ATOM_NONE && !states.contains(wanted))
            states << wanted;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
        uint32_t(states.size()), states.constData());
    xcb_flush(connection);
}

QString executablePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(length)));
}

QString userConfigRoot()
{
    // XDG base directories: a relative value is invalid and must be ignored.
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base;
}

bool isWritablePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The mode bits only: the "user" flags report the process's own access, which root has
    // everywhere.
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(info.permissions() & anyWrite))
        return false;
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool isSystemFolder(const QString& path)
{
    // The folders of the file system hierarchy that hold the system's and the distribution's
    // programs and data; a user's own folders (home, /tmp, a mounted stick) are elsewhere.
    static const char* const systemRoots[] = { "/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64",
        "/libx32", "/opt", "/etc", "/var", "/boot", "/srv", "/snap", "/nix", "/app" };
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (clean == QLatin1String("/"))
        return true;
    for (const char* root : systemRoots) {
        const QLatin1String r(root);
        if (clean == r || clean.startsWith(r + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool isOwnedByUser(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.ownerId() == uint(::geteuid());
}

QString userRuntimeFolder()
{
    // XDG base directories: a relative value is invalid and must be ignored; without one there
    // is no folder that lasts exactly as long as the login.
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()
        || !isOwnedByUser(folder))
        return QString();
    return QDir::cleanPath(folder);
}

void markBeingWritten(int handle)
{
    if (handle >= 0)
        (void)::flock(handle, LOCK_EX | LOCK_NB);
}

bool isBeingWritten(const QString& path)
{
    // Opened without following a link and without waiting on a pipe; a lock that cannot be taken
    // now is held by a writer that is still alive (the kernel drops it with the process).
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

void returnLargeBlocks()
{
    // glibc raises this threshold each time such a block is freed, until blocks of tens of
    // megabytes come from the heaps of its arenas, whose free tops it keeps. Fixed at its
    // starting value, every large block is a mapping of its own, unmapped when freed.
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void useParentConsole()
{
}

bool printToConsole(std::FILE* stream, const QString& text)
{
    // A terminal takes the local 8-bit encoding like any other stream.
    Q_UNUSED(stream);
    Q_UNUSED(text);
    return false;
}

QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString instanceName()
{
    return QStringLiteral("vesperon-%1").arg(::getuid());
}

bool claimInstance(const QString& name)
{
    // The session bus decides here.
    Q_UNUSED(name);
    return true;
}

bool peerIsOwnUser(qintptr descriptor)
{
    struct ucred peer { };
    socklen_t size = sizeof peer;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
}

void letPeerTakeForeground(qintptr descriptor)
{
    Q_UNUSED(descriptor);
}

OperatingSystem operatingSystem()
{
    return OperatingSystem::Linux;
}

bool libraryFileIsWhole(const QString& path)
{
    return segmentsInsideFile(path);
}

namespace {

// The handler may do nothing but wake the event loop: one byte into a socket pair.
int signalSocket[2] = { -1, -1 };

void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    (void)!::write(signalSocket[1], &byte, 1);
    errno = saved;
}

} // namespace

void watchTerminationSignals(QObject* context, std::function<void()> ended)
{
    if (signalSocket[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    // A flood of signals must not block the handler on a full socket.
    ::fcntl(signalSocket[1], F_SETFL, ::fcntl(signalSocket[1], F_GETFL) | O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [ended = std::move(ended)] {
        char bytes[16];
        (void)!::read(signalSocket[0], bytes, sizeof bytes);
        ended();
    });
    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

void findUserSessionBus()
{
    useUserBusWhenUnset();
}

std::optional<int> startApartFromTerminal(char** argv)
{
    return startCopyApartFromTerminal(argv);
}

void takeAnswerChannel()
{
    takeAnswerChannelOfCopy();
}

void answerStarter(int status)
{
    answerTerminal(status);
}

std::optional<bool> startsWithSession()
{
    return AutostartEntry(AutostartEntry::defaultFolder()).isOn();
}

bool setStartsWithSession(bool on)
{
    return AutostartEntry(AutostartEntry::defaultFolder()).set(on, executablePath());
}

} // namespace platform::linuxbackend
