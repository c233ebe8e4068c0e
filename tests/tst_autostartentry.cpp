// The autostart entry as a desktop starts it: the program's path reaches it intact, whatever it
// holds, with "-auto --hidden" after it.
#include "platform/linux/autostartentry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using platform::linuxbackend::AutostartEntry;

class TestAutostartEntry : public QObject {
    Q_OBJECT

private slots:
    void theDesktopStartsTheProgramAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "vesperon";
        QTest::newRow("blanks") << "my tools/vesperon copy";
        QTest::newRow("quotes and shell marks") << "it's \"here\" $HOME `x` \\ ; & *";
        QTest::newRow("beyond ASCII") << "Müller/αβγ";
    }
    void theDesktopStartsTheProgramAsWritten()
    {
        QFETCH(QString, name);
        if (QStandardPaths::findExecutable("gio").isEmpty())
            QSKIP("gio (libglib2.0-bin) reads desktop entries as the desktops do");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(name);
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        const QString record = dir.filePath("arguments");
        {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nprintf '[%s]\\n' \"$0\" \"$@\" > \"" + QFile::encodeName(record)
                + ".tmp\" && mv \"" + QFile::encodeName(record) + ".tmp\" \""
                + QFile::encodeName(record) + "\"\n");
            file.close();
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }

        AutostartEntry entry(dir.filePath("autostart"));
        QVERIFY(!entry.isOn());
        QVERIFY(entry.set(true, program));
        QVERIFY(entry.isOn());

        QProcess gio;
        gio.start("gio", { "launch", entry.path() });
        QVERIFY(gio.waitForFinished(10000));
        QVERIFY2(gio.exitCode() == 0, gio.readAllStandardError().constData());
        QTRY_VERIFY(QFile::exists(record));
        QFile got(record);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(
            QString::fromUtf8(got.readAll()), QString("[%1]\n[-auto]\n[--hidden]\n").arg(program));

        QVERIFY(entry.set(false, program));
        QVERIFY(!QFile::exists(entry.path()));
        QVERIFY(!entry.isOn());
        // Removing what is not there is no failure.
        QVERIFY(entry.set(false, program));
    }
};

QTEST_GUILESS_MAIN(TestAutostartEntry)
#include "tst_autostartentry.moc"
