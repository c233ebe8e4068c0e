// Talking to the fake services of the test buses through their control interface.
#include "tests/support/dbusmock.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDebug>

namespace testsupport {

namespace {

// The text of one recorded argument. A value that has no conversion to text gives an empty string,
// which still takes its place between the spaces of the joined line.
QString formatValue(const QVariant& value)
{
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.canConvert<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

QDBusMessage mockCall(const QDBusConnection& bus, const QString& service, const QString& path,
    const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    // Waits up to 10 seconds without running the event loop, so this process handles no timers or
    // signals meanwhile. An error reply is returned like any other, and callers have to check its
    // type.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning() << "mock call" << method << "failed:" << reply.errorName()
                   << reply.errorMessage();
    return reply;
}

bool waitUntilCaughtUp(
    const QDBusConnection& bus, const QString& service, const QString& path, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetCalls"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning() << "the mock did not catch up:" << reply.errorName() << reply.errorMessage();
    return reply.type() == QDBusMessage::ReplyMessage;
}

QStringList callsOn(const QDBusConnection& bus, const QString& service, const QString& path)
{
    const QDBusMessage reply = mockCall(bus, service, path, QStringLiteral("GetCalls"));
    QStringList calls;
    // A failed call and a mock that received nothing both give an empty list; only the failure
    // leaves a warning, from mockCall().
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // Const on purpose: it selects the reading overloads of beginArray() and beginStructure().
    // Values come strictly in order, so the number ahead of each name must be taken out even
    // though it is dropped.
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        qulonglong when = 0;
        QString name;
        list.beginStructure();
        list >> when >> name;
        QStringList parts { name };
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant argument;
            list >> argument;
            parts << formatValue(argument.variant());
        }
        list.endArray();
        list.endStructure();
        // A method Inhibit called with "sleep" and true becomes "Inhibit sleep true". Spaces
        // inside an argument are not marked.
        calls << parts.join(QLatin1Char(' '));
    }
    list.endArray();
    return calls;
}

} // namespace testsupport
