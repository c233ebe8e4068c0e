// Finding the user's session bus where the environment names none, as under cron.
#include "platform/linux/busprobe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::linuxbackend::useUserBusWhenUnset;

namespace {

// A listening socket at `path`, as the user's bus has one.
bool makeSocket(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class TestUserBus : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theUserBusStandsInOnlyWhereNothingElseIs_data();
    void theUserBusStandsInOnlyWhereNothingElseIs();

private:
    QByteArray savedAddress;
    QByteArray savedRuntime;
};

void TestUserBus::init()
{
    savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
}

void TestUserBus::cleanup()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

void TestUserBus::theUserBusStandsInOnlyWhereNothingElseIs_data()
{
    QTest::addColumn<QString>("entry"); // what lies at ROOT/UID/bus
    QTest::addColumn<QByteArray>("presetAddress");
    QTest::addColumn<QByteArray>("presetRuntime");
    QTest::addColumn<bool>("used");

    QTest::newRow("cron: the user's socket") << "socket" << QByteArray() << QByteArray() << true;
    QTest::newRow("no socket") << "none" << QByteArray() << QByteArray() << false;
    QTest::newRow("a plain file") << "file" << QByteArray() << QByteArray() << false;
    QTest::newRow("a folder") << "folder" << QByteArray() << QByteArray() << false;
    QTest::newRow("a link to a socket") << "link" << QByteArray() << QByteArray() << false;
    QTest::newRow("address given")
        << "socket" << QByteArray("unix:path=/elsewhere") << QByteArray() << false;
    QTest::newRow("runtime folder given (libdbus looks there)")
        << "socket" << QByteArray() << QByteArray("/elsewhere") << false;
}

void TestUserBus::theUserBusStandsInOnlyWhereNothingElseIs()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, presetAddress);
    QFETCH(QByteArray, presetRuntime);
    QFETCH(bool, used);

    // Blanks and a tilde in the folder show that the address escapes what it must.
    QTemporaryDir root(QDir::tempPath() + "/run user~XXXXXX");
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QString::number(::getuid()));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray bus = QFile::encodeName(folder + "/bus");
    if (entry == "socket") {
        QVERIFY(makeSocket(bus));
    } else if (entry == "file") {
        QFile file(QString::fromLocal8Bit(bus));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (entry == "folder") {
        QVERIFY(QDir().mkpath(QString::fromLocal8Bit(bus)));
    } else if (entry == "link") {
        QVERIFY(makeSocket(bus + ".real"));
        QVERIFY(QFile::link(QString::fromLocal8Bit(bus + ".real"), QString::fromLocal8Bit(bus)));
    }
    if (!presetAddress.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", presetAddress);
    if (!presetRuntime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", presetRuntime);

    QCOMPARE(useUserBusWhenUnset(QFile::encodeName(root.path())), used);
    QByteArray expected = presetAddress;
    if (used)
        expected = "unix:path=" + QByteArray(bus).replace(" ", "%20").replace("~", "%7E");
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), expected);
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), presetRuntime);
}

QTEST_GUILESS_MAIN(TestUserBus)
#include "tst_userbus.moc"
