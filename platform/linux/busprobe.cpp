// A bounded look at a bus socket: connect, send the opening of the handshake, wait for a reply.
#include "platform/linux/busprobe.h"

#include <QByteArrayList>
#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::linuxbackend {

namespace {

// Undoes the %XX escapes of a D-Bus address value.
QByteArray unescape(const QByteArray& value)
{
    return QByteArray::fromPercentEncoding(value);
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        pollfd p { fd, events, 0 };
        const int ready = ::poll(&p, 1, left < 0 ? -1 : int(left));
        if (ready > 0)
            return (p.revents & events) != 0;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

enum class Probe { Unreachable, Silent, Answered, Unchecked };

Probe socketAnswers(const sockaddr_un& where, socklen_t length, const QDeadlineTimer& deadline)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Probe::Unreachable;
    Probe result = Probe::Unreachable;
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), length);
    if (connected < 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        int error = 0;
        socklen_t size = sizeof error;
        if (waitFor(fd, POLLOUT, deadline)
            && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            connected = 0;
    }
    if (connected == 0) {
        result = Probe::Silent;
        // What every client sends first: a zero byte, then its wish to authenticate as the user
        // it runs as. Any line back shows the other side speaks.
        const QByteArray uid = QByteArray::number(uint(::getuid())).toHex();
        const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n";
        if (::send(fd, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL) == hello.size()) {
            QByteArray reply;
            char buffer[256];
            while (!reply.contains('\n') && waitFor(fd, POLLIN, deadline)) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0 && !(got < 0 && (errno == EINTR || errno == EAGAIN)))
                    break;
                if (got > 0)
                    reply.append(buffer, int(got));
            }
            if (reply.contains('\n'))
                result = Probe::Answered;
        }
    }
    ::close(fd);
    return result;
}

// One entry of an address list, such as "unix:path=/run/dbus/system_bus_socket".
Probe entryAnswers(const QByteArray& entry, const QDeadlineTimer& deadline)
{
    const int colon = entry.indexOf(':');
    if (colon < 0 || entry.left(colon) != "unix")
        return Probe::Unchecked;
    sockaddr_un where {};
    where.sun_family = AF_UNIX;
    socklen_t length = 0;
    for (const QByteArray& pair : entry.mid(colon + 1).split(',')) {
        const int equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = pair.left(equals);
        const QByteArray value = unescape(pair.mid(equals + 1));
        if (value.isEmpty() || size_t(value.size()) >= sizeof where.sun_path)
            continue;
        if (key == "path") {
            std::memcpy(where.sun_path, value.constData(), size_t(value.size()));
            length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(value.size()) + 1);
        } else if (key == "abstract") {
            // An abstract name starts with a zero byte and is not terminated.
            std::memcpy(where.sun_path + 1, value.constData(), size_t(value.size()));
            length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(value.size()));
        }
    }
    if (length == 0)
        return Probe::Unchecked;
    return socketAnswers(where, length, deadline);
}

} // namespace

QByteArray systemBusAddress()
{
    const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address.isEmpty() ? QByteArray("unix:path=/var/run/dbus/system_bus_socket") : address;
}

QByteArray sessionBusAddress()
{
    return qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool busAnswers(const QByteArray& address, int timeoutMs)
{
    // Without an address, libdbus finds the session bus by means of its own.
    if (address.isEmpty())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    // Entries are tried in order, as libdbus does: the first one that takes the connection is
    // the bus, whether it then answers or not.
    for (const QByteArray& entry : address.split(';')) {
        if (entry.isEmpty())
            continue;
        switch (entryAnswers(entry, deadline)) {
        case Probe::Unreachable:
            continue;
        case Probe::Silent:
            return false;
        case Probe::Answered:
        case Probe::Unchecked:
            return true;
        }
    }
    return false;
}

QByteArray userBusAddress(const QByteArray& runtimeRoot)
{
    const QByteArray path = runtimeRoot + '/' + QByteArray::number(::getuid()) + "/bus";
    struct stat entry { };
    // Not followed through a link: the socket itself must be the user's.
    if (::lstat(path.constData(), &entry) != 0 || !S_ISSOCK(entry.st_mode)
        || entry.st_uid != ::getuid())
        return {};
    // A D-Bus address escapes every byte outside its few plain ones.
    return "unix:path=" + path.toPercentEncoding("/.*", "~");
}

bool useUserBusWhenUnset(const QByteArray& runtimeRoot)
{
    // A systemd user unit has both; one of them alone is enough for libdbus.
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
        || qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return false;
    const QByteArray address = userBusAddress(runtimeRoot);
    if (address.isEmpty())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
}

} // namespace platform::linuxbackend
