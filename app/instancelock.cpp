// One Vesperon per user where the session bus cannot see to it.
#include "app/instancelock.h"

#include "platform/platform.h"
#include "releasenames.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// A Vesperon that is ending gives its lock up a moment after its bus name.
constexpr int kWaitMs = 1000;

} // namespace

QString InstanceLock::defaultPath()
{
    const QString name = QStringLiteral(VESPERON_APP_ID ".lock");
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        // The folder the session gives its user alone: nobody else can take the lock there.
        const QFileInfo folder(runtime);
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        if (folder.isDir() && platform::isOwnedByUser(runtime) && !(folder.permissions() & others))
            return QDir(runtime).filePath(name);
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(cache).filePath(QStringLiteral("Vesperon/") + name);
}

InstanceLock::InstanceLock(const QString& path)
    : lockPath(path)
{
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::tryHold()
{
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    file = std::make_unique<QLockFile>(lockPath);
    // Only a lock whose process is gone is stale, however long its run has lasted.
    file->setStaleLockTime(0);
    if (file->tryLock(kWaitMs))
        return Result::Held;
    return file->error() == QLockFile::LockFailedError ? Result::Taken : Result::Unavailable;
}

qint64 InstanceLock::holder() const
{
    qint64 pid = 0;
    if (!file || !file->getLockInfo(&pid, nullptr, nullptr))
        return 0;
    return pid;
}
