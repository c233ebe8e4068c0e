// The session's kind, the platform plugin the program picks for it, and whether its window
// can stay on top there.
#include "platform/displaysession.h"
#include "platform/platform.h"

#include <QtTest>

// Qt Test calls plugin() once for each row of plugin_data(). That table test works on made-up
// environments and needs no real session, while stayOnTopOnThisDisplay() asks about the display
// the test itself runs on.
class TestDisplaySession : public QObject {
    Q_OBJECT

private slots:
    void plugin_data();
    void plugin();
    void stayOnTopOnThisDisplay();
};

void TestDisplaySession::plugin_data()
{
    // The first four columns are the input, in the order plugin() puts them into
    // DisplayEnvironment. The last two are the expected answers. A row must stream its values in
    // this same order and with these types.
    QTest::addColumn<QString>("qpa");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("waylandSession");
    QTest::addColumn<QString>("plugin");

    QTest::newRow("X11 session") << ""
                                 << ""
                                 << "x11"
                                 << ":0" << false << "";
    QTest::newRow("X11 display, no session type") << ""
                                                  << ""
                                                  << ""
                                                  << ":0" << false << "";
    QTest::newRow("no session at all") << ""
                                       << ""
                                       << ""
                                       << "" << false << "";
    // Qt tries the names in a semicolon list from left to right, so "xcb;wayland" means X11
    // through XWayland first and native Wayland as the fallback.
    QTest::newRow("Wayland with XWayland") << ""
                                           << "wayland-0"
                                           << "wayland"
                                           << ":1" << true << "xcb;wayland";
    // The same session as the row above, but without an X display to connect to, so xcb must not
    // be in the list.
    QTest::newRow("Wayland without XWayland") << ""
                                              << "wayland-0"
                                              << "wayland"
                                              << "" << true << "wayland";
    QTest::newRow("compositor socket, no session type") << ""
                                                        << "wayland-1"
                                                        << ""
                                                        << "" << true << "wayland";
    // The capital W is the point here: "Wayland" has to count the same as the "wayland" of the
    // other rows.
    QTest::newRow("session type only, letter case ignored") << ""
                                                            << ""
                                                            << "Wayland"
                                                            << ":0" << true << "xcb;wayland";
    // A session type that names something else does not overrule the socket: "tty" with wayland-0
    // is still a Wayland session.
    QTest::newRow("tty session beside a compositor socket") << ""
                                                            << "wayland-0"
                                                            << "tty"
                                                            << "" << true << "wayland";
    // The kind of session describes the desktop, not the plugin in use. It stays true in this row
    // and in the xcb row below, although the user has already named a plugin.
    QTest::newRow("user chose native Wayland") << "wayland"
                                               << "wayland-0"
                                               << "wayland"
                                               << ":1" << true << "";
    QTest::newRow("user chose X11 without XWayland") << "xcb"
                                                     << "wayland-0"
                                                     << "wayland"
                                                     << "" << true << "";
    QTest::newRow("user chose offscreen in an X11 session") << "offscreen"
                                                            << ""
                                                            << "x11"
                                                            << ":0" << false << "";
}

void TestDisplaySession::plugin()
{
    QFETCH(QString, qpa);
    QFETCH(QString, wayland);
    QFETCH(QString, sessionType);
    QFETCH(QString, display);
    QFETCH(bool, waylandSession);
    QFETCH(QString, plugin);

    // Filled by position: swapping two members of DisplayEnvironment would still compile, as all
    // four are strings, but would mix up the inputs.
    const DisplayEnvironment environment { qpa, wayland, sessionType, display };
    QCOMPARE(isWaylandSession(environment), waylandSession);
    QCOMPARE(choosePlatformPlugin(environment), plugin);
}

// The answer depends on where the test runs, so there is no table.
void TestDisplaySession::stayOnTopOnThisDisplay()
{
    // Offscreen, and on X11 with a window manager that offers the "above" state (openbox).
    QCOMPARE(platform::stayOnTopSupport(), platform::StayOnTop::Available);
}

QTEST_MAIN(TestDisplaySession)
#include "tst_displaysession.moc"
