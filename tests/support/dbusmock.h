// Talking to the fake services of the test buses through their control interface.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantList>

namespace testsupport {

// Calls the mock's control interface on `path`; warns when the mock refuses.
QDBusMessage mockCall(const QDBusConnection& bus, const QString& service, const QString& path,
    const QString& method, const QVariantList& arguments = {});

// Returns once the mock has answered every call that reached it before this one, or false after
// `timeoutMs`. A mock answers one call after the other, so method code that takes its time (a
// `time.sleep`) holds up every call behind it, also the next test's.
bool waitUntilCaughtUp(
    const QDBusConnection& bus, const QString& service, const QString& path, int timeoutMs = 30000);

// The calls the mock object at `path` received since the last reset, as "Method arg arg".
QStringList callsOn(const QDBusConnection& bus, const QString& service, const QString& path);

} // namespace testsupport
