// A policy value kept in a small file of our own, where the system has no policy store for it.
#pragma once

#include "platform/platform.h"

#include <QString>

namespace platform::linuxbackend {

// Linux desktops have no shutdown event tracker; the value only keeps the user's choice, as the
// number in decimal on one line.
class PolicyFile : public PolicyValue {
public:
    explicit PolicyFile(const QString& path);

    std::optional<quint32> read() override;
    bool write(quint32 value) override;

    QString path() const { return file; }

    // $XDG_CONFIG_HOME/Vesperon/ShutdownReasonOn, or ~/.config/Vesperon/ShutdownReasonOn.
    static QString defaultShutdownTrackerPath();

private:
    QString file;
};

} // namespace platform::linuxbackend
