// The Linux policy file: absent, written, garbled, unwritable, and where it lies by default.
#include "platform/linux/policyfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::linuxbackend::PolicyFile;

class TestPolicyFile : public QObject {
    Q_OBJECT

private slots:
    void readsWhatItWrote_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::newRow("0") << quint32(0);
        QTest::newRow("1") << quint32(1);
        // The top of the unsigned range, 2^32 - 1, which a signed 32-bit parse would refuse.
        QTest::newRow("largest") << quint32(4294967295u);
    }
    void readsWhatItWrote()
    {
        QFETCH(quint32, value);
        QTemporaryDir dir;
        // The folder is made on the way.
        PolicyFile file(dir.path() + "/a/b/ShutdownReasonOn");
        // Nothing is written yet, and absent must stay distinct from a stored 0.
        QCOMPARE(file.read(), std::nullopt);
        QVERIFY(file.write(value));
        QCOMPARE(file.read(), std::optional<quint32>(value));
        // Overwrites with a different value: row "1" writes 0, the others write 1. After "largest"
        // the new text is shorter than the old, so leftover digits would show.
        QVERIFY(file.write(value == 1 ? 0 : 1));
        QCOMPARE(file.read(), std::optional<quint32>(value == 1 ? 0 : 1));
    }

    void aGarbledFileReadsAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<quint32>>("expected");
        QTest::newRow("empty") << QByteArray() << std::optional<quint32>();
        QTest::newRow("text") << QByteArray("on\n") << std::optional<quint32>();
        QTest::newRow("negative") << QByteArray("-1\n") << std::optional<quint32>();
        // One more than the largest value; it must not wrap round to 0.
        QTest::newRow("too large") << QByteArray("4294967296") << std::optional<quint32>();
        QTest::newRow("spaces around") << QByteArray("  1 \n") << std::optional<quint32>(1);
    }
    void aGarbledFileReadsAsAbsent()
    {
        QFETCH(QByteArray, content);
        QFETCH(std::optional<quint32>, expected);
        QTemporaryDir dir;
        const QString path = dir.path() + "/ShutdownReasonOn";
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        QCOMPARE(PolicyFile(path).read(), expected);
    }

    // An ordinary file stands where the folder would have to be. That stops even root, whom
    // permission bits would not.
    void aFolderThatCannotBeMadeRefusesTheWrite()
    {
        QTemporaryDir dir;
        QFile blocker(dir.path() + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PolicyFile file(dir.path() + "/file/ShutdownReasonOn");
        QVERIFY(!file.write(1));
        QCOMPARE(file.read(), std::nullopt);
    }

    void liesInTheUsersConfigurationFolder()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
        QCOMPARE(PolicyFile::defaultShutdownTrackerPath(),
            QString("/tmp/cfg/Vesperon/ShutdownReasonOn"));
        // The XDG specification calls relative paths invalid, so the default below the home folder
        // applies.
        qputenv("XDG_CONFIG_HOME", "relative");
        QCOMPARE(PolicyFile::defaultShutdownTrackerPath(),
            QDir::homePath() + "/.config/Vesperon/ShutdownReasonOn");
        // A variable that was unset comes back empty, which the specification treats alike.
        qputenv("XDG_CONFIG_HOME", saved);
    }
};

QTEST_MAIN(TestPolicyFile)
#include "tst_policyfile.moc"
