// Linked only into the test build of the program: sends its update checks to the test's own
// server on the loopback address named by VESPERON_TEST_UPDATE_URL.
#include "update/update.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace {

void useLoopbackUpdateServer()
{
    const QUrl url(qEnvironmentVariable("VESPERON_TEST_UPDATE_URL"), QUrl::StrictMode);
    const QHostAddress host(url.host());
    // Never anything but this machine, whatever the variable says.
    if (!url.isValid() || !host.isLoopback()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        qFatal("VESPERON_TEST_UPDATE_URL must name an http(s) server on 127.0.0.1 or ::1");
    Update::setDefaultServerUrl(url);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useLoopbackUpdateServer)
