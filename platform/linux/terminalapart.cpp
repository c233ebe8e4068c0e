// Starting the program apart from its terminal, and the copy's answer back to it.
#include "platform/linux/terminalapart.h"

#include "platform/platform.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform::linuxbackend {

namespace {

// The descriptor of the answer in the copy; its number in the environment's mark.
constexpr int kAnswerFd = 3;
constexpr const char* kAnswerMark = "VESPERON_ANSWER_FD";

int answerFd = -1;

void closeBoth(int fds[2])
{
    ::close(fds[0]);
    ::close(fds[1]);
}

// Everything the copy writes, until it lets go of its output, goes to our standard error.
void passOn(int from)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        for (ssize_t written = 0; written < got;) {
            const ssize_t step = ::write(STDERR_FILENO, buffer + written, size_t(got - written));
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                break;
            written += step;
        }
    }
}

} // namespace

std::optional<int> startCopyApartFromTerminal(char** argv)
{
    if (qEnvironmentVariableIsSet(kAnswerMark))
        return std::nullopt;
    if (!::isatty(STDOUT_FILENO) && !::isatty(STDERR_FILENO))
        return std::nullopt;
    const QByteArray program = QFile::encodeName(platform::executablePath());
    if (program.isEmpty())
        return std::nullopt;

    int output[2];
    int answered[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return std::nullopt;
    if (::pipe2(answered, O_CLOEXEC) != 0) {
        closeBoth(output);
        return std::nullopt;
    }

    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(QByteArray(kAnswerMark) + '=' + QByteArray::number(kAnswerFd));
    std::vector<char*> envp;
    for (QByteArray& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answered[1], kAnswerFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Its own session: no controlling terminal, so closing this one sends it no hang-up.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

    pid_t child = 0;
    const int error
        = ::posix_spawn(&child, program.constData(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(output[1]);
    ::close(answered[1]);
    if (error != 0) {
        ::close(output[0]);
        ::close(answered[0]);
        return std::nullopt;
    }

    passOn(output[0]);
    ::close(output[0]);
    unsigned char status = 0;
    ssize_t got = 0;
    do
        got = ::read(answered[0], &status, 1);
    while (got < 0 && errno == EINTR);
    ::close(answered[0]);
    if (got == 1)
        return int(status);
    // It ended without answering: it handed the run over, or could not start; its status says.
    int ended = 0;
    while (::waitpid(child, &ended, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    return WIFEXITED(ended) ? WEXITSTATUS(ended) : 1;
}

void takeAnswerChannelOfCopy()
{
    const QByteArray mark = qgetenv(kAnswerMark);
    if (mark.isEmpty())
        return;
    qunsetenv(kAnswerMark);
    bool ok = false;
    const int fd = mark.toInt(&ok);
    if (!ok || fd < 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
        return;
    answerFd = fd;
    // Should the terminal's process be gone (Ctrl+C), a line written meanwhile must not end us.
    std::signal(SIGPIPE, SIG_IGN);
}

void answerTerminal(int status)
{
    if (answerFd < 0)
        return;
    const unsigned char byte = static_cast<unsigned char>(status);
    while (::write(answerFd, &byte, 1) < 0 && errno == EINTR) { }
    ::close(answerFd);
    answerFd = -1;
    // The terminal's process waits for the end of our output; from here on nobody reads it.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
    std::signal(SIGPIPE, SIG_DFL);
}

} // namespace platform::linuxbackend
