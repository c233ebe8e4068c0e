// Desktop screenshots: where they go, what they are called, and what they show.
#include "ui/screenshot.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// The folder expected when the program's own folder cannot be used. It holds only while no
// user-dirs file names another pictures folder.
QString picturesFolder()
{
    return QDir::homePath() + QStringLiteral("/Pictures/Vesperon");
}

// The limits leave room for small colour shifts on the way through the screen. White also has a
// high red value but fails on green and blue.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

class TestScreenshot : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot before all others, and if it fails none of the tests run.
    void initTestCase();
    void fileName_data();
    void fileName();
    void aPictureNeverReplacesAnEarlierOne();
    void folder_data();
    void folder();
    void picturesFolderFollowsUserDirs();
    void picturesShowTheWholeDesktop();
    void unwritableTargetGivesFalse();
};

void TestScreenshot::initTestCase()
{
    // The folder rule falls back into the home folder, which must be the throwaway one.
    const QByteArray tmp = qgetenv("VESPERON_TEST_TMP");
    // The empty check is needed because every path starts with an empty string; an unset variable
    // would otherwise let the tests write into the real home folder.
    if (tmp.isEmpty() || !QDir::homePath().startsWith(QString::fromLocal8Bit(tmp)))
        QFAIL("run through tools/with-test-env.sh: HOME must be a temporary folder");
}

// A name is day and month, then year, then hours, minutes and seconds, each padded with zeros: 4
// March 2026 at 07:05:09 gives 0403-2026-070509.
void TestScreenshot::fileName_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("name");

    QTest::newRow("single digits")
        << QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9)) << "0403-2026-070509.png";
    QTest::newRow("end of year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))
                                 << "3112-2025-235959.png";
    QTest::newRow("midnight")
        << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << "2902-2024-000000.png";
}

void TestScreenshot::fileName()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, name);
    QCOMPARE(screenshotFileName(when), name);
}

void TestScreenshot::aPictureNeverReplacesAnEarlierOne()
{
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 3, 4), QTime(7, 5, 9));
    const QString first = dir.filePath("0403-2026-070509.png");
    // Asking for a path does not reserve it: the loop below gets this same name again on its first
    // turn, since no file exists yet.
    QCOMPARE(screenshotPath(dir.path(), when), first);
    // Two tasks in one second, and a third after a picture of that second was removed.
    QStringList taken;
    // Each turn creates the file it was given, which is what makes the next call move on to
    // another number. The file closes at the end of the turn, so its content is written before it
    // is read back below.
    for (int i = 0; i < 3; ++i) {
        const QString path = screenshotPath(dir.path(), when);
        QVERIFY2(!taken.contains(path), qPrintable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(i));
        taken << path;
    }
    QCOMPARE(taken,
        QStringList({ first, dir.filePath("0403-2026-070509-2.png"),
            dir.filePath("0403-2026-070509-3.png") }));
    QVERIFY(QFile::remove(taken[1]));
    // The lowest free number is used, so the gap at -2 is filled although -3 exists.
    QCOMPARE(screenshotPath(dir.path(), when), taken[1]);
    QFile kept(first);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The first file still holds the 0 from its own turn, so no later turn wrote over it.
    QCOMPARE(kept.readAll(), QByteArray("0"));
    // The next second has its own name again.
    QCOMPARE(screenshotPath(dir.path(), when.addSecs(1)), dir.filePath("0403-2026-070510.png"));
}

// If a Screenshots folder already exists, its own permissions decide and not those of the program
// folder; the last two rows set the two against each other. The rows need an ordinary user, as
// root can write to read-only folders.
void TestScreenshot::folder_data()
{
    QTest::addColumn<bool>("appDirWritable");
    QTest::addColumn<int>("existingScreenshots"); // 0 none, 1 writable, 2 read-only
    QTest::addColumn<bool>("beside");

    QTest::newRow("writable program folder") << true << 0 << true;
    QTest::newRow("read-only program folder") << false << 0 << false;
    QTest::newRow("read-only folder, writable Screenshots") << false << 1 << true;
    QTest::newRow("writable folder, read-only Screenshots") << true << 2 << false;
}

void TestScreenshot::folder()
{
    QFETCH(bool, appDirWritable);
    QFETCH(int, existingScreenshots);
    QFETCH(bool, beside);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appDir = dir.path() + QLatin1Char('/');
    const QString screenshots = appDir + QStringLiteral("Screenshots");
    // The execute bits stay set because a folder without them cannot be entered at all.
    const QFile::Permissions readOnly
        = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    const QFile::Permissions writable = readOnly | QFile::WriteOwner;
    if (existingScreenshots) {
        // The inner folder has to be made before the outer one becomes read-only, or creating it
        // would fail.
        QVERIFY(QDir().mkdir(screenshots));
        QVERIFY(QFile::setPermissions(screenshots, existingScreenshots == 1 ? writable : readOnly));
    }
    QVERIFY(QFile::setPermissions(dir.path(), appDirWritable ? writable : readOnly));

    const QString folder = screenshotFolder(appDir);
    // Write access comes back before the comparison, which leaves the function on failure. The
    // temporary folder could not be emptied at the end if it stayed read-only.
    QFile::setPermissions(dir.path(), writable);
    if (existingScreenshots)
        QFile::setPermissions(screenshots, writable);
    QCOMPARE(folder, beside ? screenshots : picturesFolder());
}

void TestScreenshot::picturesFolderFollowsUserDirs()
{
    // A user-dirs file can move the pictures folder; the rule follows it.
    const QString config = QDir::homePath() + QStringLiteral("/.config");
    QVERIFY(QDir().mkpath(config));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Closing writes the buffered line to disk, so the lookup below can find it.
    dirs.close();
    QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/Bilder")));
    // The program folder does not exist, so the rule has to turn to the pictures folder.
    QCOMPARE(screenshotFolder(QStringLiteral("/nonexistent/program/")),
        QDir::homePath() + QStringLiteral("/Bilder/Vesperon"));
    // The file must go, since it would also redirect later lookups. The comparison after it shows
    // that the setting is read anew and not remembered from the first call.
    QVERIFY(dirs.remove());
    QCOMPARE(screenshotFolder(QStringLiteral("/nonexistent/program/")), picturesFolder());
}

void TestScreenshot::picturesShowTheWholeDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);

    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::red);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(200, 150, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taking the position from the window itself keeps the test point right even if the window was
    // not placed exactly where it was asked to be.
    const QPoint centre = window.mapToGlobal(window.rect().center());
    // Wait for the red to reach the screen itself.
    QTRY_VERIFY(isRed(screen->grabWindow(0).toImage().pixel(centre)));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folders new and nested do not exist yet, so saving has to create them.
    const QString file = dir.filePath(
        QStringLiteral("new/nested/") + screenshotFileName(QDateTime::currentDateTime()));
    QVERIFY(saveDesktopScreenshot(file));

    QImage picture;
    QVERIFY(picture.load(file, "png"));
    // The test expects a screen of exactly this size; the two corner points below are also chosen
    // for it.
    QCOMPARE(picture.size(), QSize(1280, 1024));
    QVERIFY(isRed(picture.pixel(centre)));
    // A corner far from the window shows something else: the picture is not one colour.
    QVERIFY(!isRed(picture.pixel(5, 1019)));
    QVERIFY(!isRed(picture.pixel(1275, 5)));

    // A second picture in the same minute replaces the first.
    window.hide();
    // The window may stay visible for a moment after hide, so the second picture waits until the
    // red is gone from the screen.
    QTRY_VERIFY(!isRed(screen->grabWindow(0).toImage().pixel(centre)));
    QVERIFY(saveDesktopScreenshot(file));
    QVERIFY(picture.load(file, "png"));
    QVERIFY(!isRed(picture.pixel(centre)));
}

void TestScreenshot::unwritableTargetGivesFalse()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file where the folder should be: neither folder nor picture can be made.
    QFile blocker(dir.filePath(QStringLiteral("Screenshots")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!saveDesktopScreenshot(blocker.fileName() + QStringLiteral("/shot.png")));
    // Here the target is itself an existing folder, which cannot be written as a picture file.
    QVERIFY(!saveDesktopScreenshot(dir.path()));
}

// This main creates a full application with a display connection, which the QWidget and the screen
// grabs need.
QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
