// Desktop pictures through the desktop portal's screenshot service on the session bus.
#pragma once

#include "platform/platform.h"

#include <QDBusConnection>

namespace platform::linuxbackend {

class PortalScreenshot : public DesktopPicture {
public:
    // The user's session bus, attached on first use so that the object may be created before
    // the application object exists.
    PortalScreenshot();
    explicit PortalScreenshot(const QDBusConnection& sessionBus);

    QString request(int timeoutMs) override;

private:
    QDBusConnection bus;
    bool defaultBus = false;
    int requests = 0;
};

} // namespace platform::linuxbackend
