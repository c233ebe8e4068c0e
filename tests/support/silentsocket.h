// A socket that takes connections and never says a word, as a hung bus daemon does.
#pragma once

#include <QFile>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

class SilentSocket {
public:
    // Listens at `path`, replacing what lies there; `listening` says whether it does.
    explicit SilentSocket(const QString& path)
    {
        QFile::remove(path);
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The name and its terminating zero must fit; a longer one is not cut to another path.
        if (name.size() >= qsizetype(sizeof where.sun_path))
            return;
        memcpy(where.sun_path, name.constData(), size_t(name.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        listening = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0
            && ::listen(fd, 64) == 0;
    }
    ~SilentSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool listening = false;

private:
    int fd = -1;
};

} // namespace testsupport
