// A policy value kept in a small file of our own.
#include "platform/linux/policyfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::linuxbackend {

PolicyFile::PolicyFile(const QString& path)
    : file(path)
{
}

std::optional<quint32> PolicyFile::read()
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A 32-bit number takes ten digits; anything much longer is not ours.
    const QByteArray text = in.read(64).trimmed();
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return quint32(value);
}

bool PolicyFile::write(quint32 value)
{
    const QString folder = QFileInfo(file).path();
    if (!QDir().mkpath(folder))
        return false;
    // Through a temporary file, so that a full disk leaves the previous value whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QByteArray::number(value) + '\n');
    return out.commit();
}

QString PolicyFile::defaultShutdownTrackerPath()
{
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vesperon/ShutdownReasonOn");
}

} // namespace platform::linuxbackend
