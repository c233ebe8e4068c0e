// Waking from sleep through the real-time clock's alarm.
#pragma once

#include "platform/platform.h"

#include <QList>
#include <QPointer>
#include <QString>

class QProcess;

namespace platform::linuxbackend {

// Writes the kernel's alarm file itself where it may, and otherwise asks the wake-alarm
// helper, started through pkexec, to write it.
class RtcWakeTimer : public WakeTimer {
public:
    // `helper` is the absolute path of the wake-alarm helper; empty for none.
    explicit RtcWakeTimer(
        const QString& alarmFile = QStringLiteral("/sys/class/rtc/rtc0/wakealarm"),
        const QString& helper = QString());
    // An alarm left behind would wake the machine long after the program is gone.
    ~RtcWakeTimer() override;

    RtcWakeTimer(const RtcWakeTimer&) = delete;
    RtcWakeTimer& operator=(const RtcWakeTimer&) = delete;

    bool canArm() override;
    // Waits for the helper, when it is needed; armAsync() does not.
    bool arm(qint64 secondsFromNow) override;
    // Through the helper, pkexec runs while the event loop goes on; one helper at a time, in
    // the order asked, so that a clear never overtakes the alarm it clears.
    void armAsync(qint64 secondsFromNow, QObject* context, std::function<void(bool)> done) override;
    // Through the helper, without waiting for it.
    void cancel() override;

    // Longest wait for pkexec and the helper, which includes a password prompt; an unattended
    // machine must still go to sleep when nobody answers.
    static constexpr int kHelperTimeoutMs = 60000;

private:
    struct HelperCall {
        QString argument;
        // Told the outcome, unless `context` was given and is gone.
        std::function<void(bool)> done;
        QPointer<QObject> context;
        bool hasContext = false;
    };

    bool alarmFileExists() const;
    bool fileWritable() const;
    // pkexec found on PATH, or empty when the helper cannot be used.
    QString helperLauncher() const;
    bool write(const QByteArray& text);
    bool runHelper(const QString& argument);
    // The absolute alarm time for `secondsFromNow`.
    static qint64 alarmTime(qint64 secondsFromNow);
    void queueHelper(HelperCall call);
    void startNextHelper();
    void helperDone(bool succeeded);

    QString alarmFile;
    QString helper;
    bool armed = false;
    bool armedThroughHelper = false;
    // The helper call running now, and those waiting for it.
    QProcess* running = nullptr;
    HelperCall current;
    QList<HelperCall> waiting;
};

// Where an installed program finds the helper: `relativeDir` is the helper's folder relative to
// the executable's folder. Resolved to its canonical form, as polkit matches the path exactly;
// empty when no helper is there.
QString installedHelperPath(const QString& executableDir, const QString& relativeDir);

} // namespace platform::linuxbackend
