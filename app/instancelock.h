// One Vesperon per user where the session bus cannot see to it: a lock file that the running
// Vesperon holds until it ends.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Without a session bus (ssh -X, a bare window manager) or on another session's bus, two
// Vesperons would each perform their task; whoever holds this lock is the user's one.
class InstanceLock {
public:
    enum class Result {
        // This process holds it now, until it ends.
        Held,
        // A running Vesperon holds it (holder() says which process).
        Taken,
        // The lock file cannot be made there (no such folder, no right to write).
        Unavailable,
    };

    // In the user's runtime folder ($XDG_RUNTIME_DIR) when that is the user's own and closed to
    // others, else in the user's cache folder.
    static QString defaultPath();

    explicit InstanceLock(const QString& path = defaultPath());
    ~InstanceLock();

    // Takes the lock, waiting a moment for a Vesperon that is just ending. A lock file whose
    // process is gone (killed, crashed) is taken over.
    Result tryHold();
    QString path() const { return lockPath; }
    // The process that holds the lock, when tryHold() found it taken; 0 when unknown.
    qint64 holder() const;

private:
    QString lockPath;
    std::unique_ptr<QLockFile> file;
};
