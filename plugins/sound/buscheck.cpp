// A bounded first step of the D-Bus handshake on the buses libdbus would use.
#include "plugins/sound/buscheck.h"

#if defined(_WIN32)

namespace sound {

// Connects to each bus itself, sends the first authentication line and waits for one line back,
// with a single deadline shared by all the steps. The address is chosen first, then its entries
// are tried in order, and each local socket yields one of three outcomes. Only a bus that takes
// the connection and then sends no line makes the result false; a bus nobody listens on passes,
// since connecting to it fails without waiting. On Windows nothing is checked and the result is
// true.
bool busesAnswer(int) { return true; }

} // namespace sound

#else

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sound {

namespace {

using Clock = std::chrono::steady_clock;

// Nobody means no connection was made, so the next entry may be tried. Silent and Spoke both end
// the search.
enum class Answer { Nobody, Silent, Spoke };

// Never negative, because poll takes a negative timeout as waiting without end. A passed deadline
// gives 0, which makes poll look once and return.
int msLeft(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// A signal restarts the wait with only the time that is left, so repeated signals cannot stretch
// it. A hang-up or error without the wanted event counts as not ready.
bool ready(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p { fd, events, 0 };
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0)
            return (p.revents & events) != 0;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

Answer askSocket(const sockaddr_un& where, socklen_t length, Clock::time_point deadline)
{
    // Non-blocking, so that neither connect nor recv can wait past the deadline; the waiting is
    // left to ready().
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Answer::Nobody;
    Answer answer = Answer::Nobody;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0;
    if (!connected && (errno == EINPROGRESS || errno == EAGAIN)) {
        int error = 0;
        socklen_t size = sizeof error;
        // A pending connect becomes writable when it fails as well as when it succeeds, so
        // SO_ERROR has to tell the two apart.
        connected = ready(fd, POLLOUT, deadline)
            && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (connected) {
        // From here a failed send, a closed connection and a timeout all leave the answer at
        // Silent.
        answer = Answer::Silent;
        // A client's first words: a zero byte and the wish to authenticate as its user.
        char uid[16];
        std::snprintf(uid, sizeof uid, "%u", unsigned(::getuid()));
        std::string hello(1, '\0');
        hello += "AUTH EXTERNAL ";
        // The user id goes out as the hex codes of its decimal digits: 1000 becomes 31303030.
        for (const char* c = uid; *c; ++c) {
            static const char hex[] = "0123456789abcdef";
            hello += hex[(unsigned char)*c >> 4];
            hello += hex[(unsigned char)*c & 15];
        }
        hello += "\r\n";
        // MSG_NOSIGNAL turns a peer that has already closed into an error return instead of a
        // SIGPIPE that would end the process.
        if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) == ssize_t(hello.size())) {
            char reply[256];
            // Any complete line counts, a refusal included: the question is whether the bus talks,
            // not whether it accepts the user.
            while (ready(fd, POLLIN, deadline)) {
                const ssize_t got = ::recv(fd, reply, sizeof reply, 0);
                if (got > 0 && std::memchr(reply, '\n', size_t(got))) {
                    answer = Answer::Spoke;
                    break;
                }
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
                    break;
            }
        }
    }
    ::close(fd);
    return answer;
}

// An address list as libdbus reads it: the first entry that takes the connection is the bus.
// Entries other than local sockets cannot be checked and count as answering.
bool addressAnswers(const std::string& address, Clock::time_point deadline)
{
    size_t start = 0;
    while (start <= address.size()) {
        const size_t end = std::min(address.find(';', start), address.size());
        const std::string entry = address.substr(start, end - start);
        start = end + 1;
        if (entry.rfind("unix:", 0) != 0)
            return true;
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        socklen_t length = 0;
        // Skips the "unix:" prefix; comma-separated key=value pairs follow.
        size_t at = 5;
        while (at < entry.size()) {
            const size_t comma = std::min(entry.find(',', at), entry.size());
            const std::string pair = entry.substr(at, comma - at);
            at = comma + 1;
            const size_t equals = pair.find('=');
            if (equals == std::string::npos)
                continue;
            std::string value;
            for (size_t i = equals + 1; i < pair.size(); ++i) {
                // Undoes percent escapes, so %2f becomes a slash. A percent sign without two
                // characters after it is kept as it stands.
                if (pair[i] == '%' && i + 2 < pair.size()) {
                    value += char(std::strtol(pair.substr(i + 1, 2).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    value += pair[i];
                }
            }
            const std::string key = pair.substr(0, equals);
            if (value.empty() || value.size() + 1 >= sizeof where.sun_path)
                continue;
            if (key == "path") {
                std::memcpy(where.sun_path, value.data(), value.size());
                // The length takes in the closing zero byte, already there because the structure
                // was zeroed.
                length = socklen_t(offsetof(sockaddr_un, sun_path) + value.size() + 1);
            } else if (key == "abstract") {
                std::memcpy(where.sun_path + 1, value.data(), value.size());
                // An abstract name starts with a zero byte and has no terminator. Every byte
                // within the length belongs to the name, so the length must be exact.
                length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + value.size());
            }
        }
        // No usable path or abstract name was found, so this entry cannot be checked either.
        if (length == 0)
            return true;
        switch (askSocket(where, length, deadline)) {
        case Answer::Nobody:
            // Continues the loop over the entries, not the switch.
            continue;
        case Answer::Silent:
            return false;
        case Answer::Spoke:
            return true;
        }
    }
    return true; // nobody listens: libdbus fails at once
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool busesAnswer(int timeoutMs)
{
    // One deadline for both buses: with 500 ms, a session bus that answers after 200 leaves 300
    // for the system bus.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string session = environment("DBUS_SESSION_BUS_ADDRESS");
    if (session.empty()) {
        // libdbus then looks for the per-user bus of the login.
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        struct stat info;
        if (!runtime.empty() && ::stat((runtime + "/bus").c_str(), &info) == 0)
            session = "unix:path=" + runtime + "/bus";
    }
    if (!session.empty() && !addressAnswers(session, deadline))
        return false;
    std::string system = environment("DBUS_SYSTEM_BUS_ADDRESS");
    if (system.empty())
        system = "unix:path=/var/run/dbus/system_bus_socket";
    return addressAnswers(system, deadline);
}

} // namespace sound

#endif
