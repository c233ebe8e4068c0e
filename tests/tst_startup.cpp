// The command line and the splash messages of the start.
#include "app/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSplashScreen>
#include <QtTest>

// Checks the detection of the automatic switch against a table of argument lists, and the pause of
// a splash message against a real timer. The two tests share no state.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void autoSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expected");
        QTest::newRow("none") << QStringList { "/opt/vesperon" } << false;
        QTest::newRow("lower") << QStringList { "/opt/vesperon", "-auto" } << true;
        QTest::newRow("upper") << QStringList { "/opt/vesperon", "-AUTO" } << true;
        QTest::newRow("mixed, not first") << QStringList { "/opt/vesperon", "x", "-AuTo" } << true;
        QTest::newRow("repeated") << QStringList { "/opt/vesperon", "-auto", "-auto" } << true;
        // The first entry is searched too: a list holding just "-auto" in the program's place
        // counts as a match.
        QTest::newRow("program path") << QStringList { "-auto" } << true;
        // The whole argument must match, so a longer word that begins with "-auto" does not count.
        QTest::newRow("longer") << QStringList { "/opt/vesperon", "-autostart" } << false;
        QTest::newRow("double dash") << QStringList { "/opt/vesperon", "--auto" } << false;
        QTest::newRow("no dash") << QStringList { "/opt/vesperon", "auto" } << false;
    }
    void autoSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, expected);
        QCOMPARE(hasAutoSwitch(arguments), expected);
    }

    void splashMessagePausesEvenWhenHidden()
    {
        QPixmap picture(440, 220);
        picture.fill(Qt::black);
        // The splash is deliberately not shown, so the pause cannot depend on its being visible.
        QSplashScreen splash(picture);
        QElapsedTimer timer;
        timer.start();
        showSplashMessage(splash, "initialization", 50);
        // Only a lower limit, since a busy machine may take longer than the 50 ms.
        QVERIFY(timer.elapsed() >= 50);
        QCOMPARE(splash.message(), QString("initialization"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
