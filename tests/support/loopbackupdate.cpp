// Linked only into the test build of the program: sends its update checks to the test's own
// server on the loopback address named by VESPERON_TEST_UPDATE_URL.
#include "update/update.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// Every address the name stands for must be this machine's, not just the first one.
bool onlyLoopback(const QString& host)
{
    const QHostAddress literal(host);
    if (!literal.isNull())
        return literal.isLoopback();
    const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
    if (addresses.isEmpty())
        return false;
    for (const QHostAddress& address : addresses) {
        if (!address.isLoopback())
            return false;
    }
    return true;
}

void useLoopbackUpdateServer()
{
    const QUrl url(qEnvironmentVariable("VESPERON_TEST_UPDATE_URL"), QUrl::StrictMode);
    // Never anything but this machine, whatever the variable says.
    if (!url.isValid() || !onlyLoopback(url.host())
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // Said plainly and ended at once: this runs while the application object is built,
        // where a fatal message would be taken for a missing display.
        std::fputs("VESPERON_TEST_UPDATE_URL must name an http(s) server on 127.0.0.1 or ::1\n",
            stderr);
        std::_Exit(2);
    }
    Update::setDefaultServerUrl(url);
    // And each connection is checked again where it ends; the checker follows no redirects.
    Update::setLoopbackOnly(true);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useLoopbackUpdateServer)
