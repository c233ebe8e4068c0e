// The kernel's wakealarm file: seconds since the epoch, or 0 to clear.
#include "platform/linux/rtcwaketimer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace platform::linuxbackend {

RtcWakeTimer::RtcWakeTimer(const QString& alarmFile, const QString& helper)
    : alarmFile(alarmFile)
    , helper(helper)
{
}

RtcWakeTimer::~RtcWakeTimer()
{
    // Nobody is left to tell; the alarm must still not outlive the program.
    waiting.clear();
    if (running) {
        running->disconnect();
        const bool finished = running->waitForFinished(kHelperTimeoutMs);
        const bool succeeded
            = finished && running->exitStatus() == QProcess::NormalExit && running->exitCode() == 0;
        if (succeeded && current.argument != QLatin1String("clear")) {
            armed = true;
            armedThroughHelper = true;
        } else if (succeeded) {
            armed = false;
        }
        if (!finished)
            running->kill();
        running->waitForFinished(1000);
        delete running;
        running = nullptr;
    }
    if (!armed)
        return;
    if (armedThroughHelper)
        runHelper(QStringLiteral("clear"));
    else
        write("0\n");
}

bool RtcWakeTimer::alarmFileExists() const
{
    const QFileInfo info(alarmFile);
    return info.exists() && !info.isDir();
}

bool RtcWakeTimer::fileWritable() const
{
    // The mode bits count as well as the process's right: root may write any file, but a file
    // marked read-only is not meant to be written, so root then takes the helper's way too.
    return alarmFileExists() && isWritablePath(alarmFile);
}

QString RtcWakeTimer::helperLauncher() const
{
    if (helper.isEmpty() || !QDir::isAbsolutePath(helper))
        return QString();
    const QFileInfo info(helper);
    if (!info.isFile() || !info.isExecutable())
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("pkexec"));
}

bool RtcWakeTimer::canArm()
{
    // The helper writes the same file, so without it there is no clock to set either way.
    return alarmFileExists() && (fileWritable() || !helperLauncher().isEmpty());
}

// One open and one write per value: the kernel takes each write as a whole command.
bool RtcWakeTimer::write(const QByteArray& text)
{
    QFile file(alarmFile);
    // ExistingOnly: a missing alarm file must not be created as a plain file that wakes nobody.
    // Unbuffered: the kernel's refusal comes back from write() itself.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly
            | QIODevice::Unbuffered))
        return false;
    return file.write(text) == text.size();
}

bool RtcWakeTimer::runHelper(const QString& argument)
{
    const QString pkexec = helperLauncher();
    if (pkexec.isEmpty())
        return false;
    QProcess process;
    // The helper's messages are for a terminal; the caller only needs its status.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(pkexec, { helper, argument });
    if (!process.waitForFinished(kHelperTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

qint64 RtcWakeTimer::alarmTime(qint64 secondsFromNow)
{
    return QDateTime::currentSecsSinceEpoch() + qMax<qint64>(secondsFromNow, 0);
}

bool RtcWakeTimer::arm(qint64 secondsFromNow)
{
    armed = false;
    armedThroughHelper = false;
    if (!alarmFileExists())
        return false;
    const qint64 when = alarmTime(secondsFromNow);
    if (fileWritable()) {
        // The kernel refuses a new alarm while another one is still set.
        if (!write("0\n") || !write(QByteArray::number(when) + '\n'))
            return false;
    } else {
        // The helper clears the old alarm itself: one authorisation for the whole change.
        if (!runHelper(QString::number(when)))
            return false;
        armedThroughHelper = true;
    }
    armed = true;
    return true;
}

void RtcWakeTimer::armAsync(qint64 secondsFromNow, QObject* context, std::function<void(bool)> done)
{
    // The kernel's file answers at once; only the helper may keep anyone waiting.
    if (!alarmFileExists() || fileWritable()) {
        done(arm(secondsFromNow));
        return;
    }
    armed = false;
    armedThroughHelper = false;
    // The time is taken now, not when the helper gets its turn.
    HelperCall call { QString::number(alarmTime(secondsFromNow)), std::move(done), context,
        context != nullptr };
    queueHelper(std::move(call));
}

void RtcWakeTimer::cancel()
{
    if (!armed)
        return;
    if (armedThroughHelper)
        queueHelper(HelperCall { QStringLiteral("clear"), {}, nullptr, false });
    else
        write("0\n");
    armed = false;
    armedThroughHelper = false;
}

void RtcWakeTimer::queueHelper(HelperCall call)
{
    waiting.append(std::move(call));
    if (!running)
        startNextHelper();
}

void RtcWakeTimer::startNextHelper()
{
    while (!running && !waiting.isEmpty()) {
        current = waiting.takeFirst();
        const QString pkexec = helperLauncher();
        if (pkexec.isEmpty()) {
            helperDone(false);
            continue;
        }
        running = new QProcess;
        // The helper's messages are for a terminal; the caller only needs its status.
        running->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        running->setStandardOutputFile(QProcess::nullDevice());
        QProcess* process = running;
        QObject::connect(process, &QProcess::finished, process,
            [this, process](int code, QProcess::ExitStatus status) {
                if (process == running)
                    helperDone(status == QProcess::NormalExit && code == 0);
            });
        QObject::connect(
            process, &QProcess::errorOccurred, process, [this, process](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart && process == running)
                    helperDone(false);
            });
        // Nobody answered the password prompt: the machine still goes to sleep.
        QTimer::singleShot(kHelperTimeoutMs, process, [process] { process->kill(); });
        process->start(pkexec, { helper, current.argument });
    }
}

void RtcWakeTimer::helperDone(bool succeeded)
{
    if (running) {
        running->deleteLater();
        running = nullptr;
    }
    const HelperCall call = std::exchange(current, HelperCall {});
    if (call.argument != QLatin1String("clear")) {
        armed = succeeded;
        armedThroughHelper = succeeded;
    }
    if (call.done && (!call.hasContext || call.context))
        call.done(succeeded);
    startNextHelper();
}

QString installedHelperPath(const QString& executableDir, const QString& relativeDir)
{
    if (executableDir.isEmpty())
        return QString();
    const QFileInfo info(
        QDir(executableDir).filePath(relativeDir + QStringLiteral("/vesperon-wakealarm")));
    return info.canonicalFilePath();
}

} // namespace platform::linuxbackend
