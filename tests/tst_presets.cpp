// Saved choices: what the window keeps of a run, how the settings file holds it, and that a
// preset started again is the run that was saved.
#include "platform/fake/fakeplatform.h"
#include "scheduler/presets.h"
#include "settings/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using platform::fake::FakePlatform;

namespace {

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

Q_DECLARE_METATYPE(RunEngine::Run)

class TestPresets : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        ini = dir->filePath("Vesperon.ini");
    }
    void cleanup() { dir.reset(); }

    void aSavedRunStartsAgainAsItWas_data();
    void aSavedRunStartsAgainAsItWas();
    void runsThatCannotBeKeptAreSaidSo();
    void theFileHoldsThemInItsPlainForm();
    void aFileWithoutPresetsStaysAsItWas();
    void aDeletedPresetLeavesTheFile();
    void brokenOrForeignKeysAreNoPreset();
    void namesAreFoundAsTyped();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString ini;
    FakePlatform fake;
};

void TestPresets::aSavedRunStartsAgainAsItWas_data()
{
    QTest::addColumn<RunEngine::Run>("run");
    QTest::addColumn<QString>("bus");

    RunEngine::Run full;
    full.event = scheduler::FullCounter;
    full.task = scheduler::Sleep;
    full.seconds = 5400;
    QTest::newRow("full counter") << full << "sleep | in | 5400";

    RunEngine::Run night;
    night.event = scheduler::TimeOfDay;
    night.task = scheduler::Shutdown;
    night.timeOfDay = QTime(23, 30);
    // The day chosen in the calendar is not kept: a preset means the next 23:30.
    night.deadline = QDateTime(QDate(2030, 5, 1), QTime(23, 30));
    QTest::newRow("time of day") << night << "shutdown | at | 23:30:00";

    RunEngine::Run idle;
    idle.event = scheduler::UsageCpuNetwork;
    idle.task = scheduler::Hibernate;
    idle.seconds = 600;
    idle.usage.cpuChecked = true;
    idle.usage.cpuLevel = 15;
    idle.usage.netChecked = false;
    QTest::newRow("cpu only") << idle << "hibernate | when-idle | 600 cpu=15";
    idle.usage.cpuChecked = false;
    QTest::newRow("no load watched") << idle << "hibernate | in | 600";

    RunEngine::Run program;
    program.event = scheduler::ProgramExit;
    program.task = scheduler::LockComputer;
    program.program.pid = 4242;
    program.program.name = "Web Content";
    QTest::newRow("a program, by its name") << program << "lock | when-exits-name | Web Content";
}

void TestPresets::aSavedRunStartsAgainAsItWas()
{
    QFETCH(RunEngine::Run, run);
    QFETCH(QString, bus);
    fake.clock.wall = QDateTime(QDate(2030, 4, 1), QTime(12, 0));
    scheduler::BusRunArguments arguments;
    QString error;
    QVERIFY2(scheduler::presetFromRun(run, &arguments, &error), qPrintable(error));
    QCOMPARE(arguments.task.join(' ') + " | " + arguments.event + " | " + arguments.value, bus);

    {
        SettingsStore store(dir->path(), dir->path() + "/user");
        scheduler::setPresets(store, { { "Night: shutdown at 23:30", arguments } });
        QVERIFY(!store.save());
    }
    SettingsStore again(dir->path(), dir->path() + "/user");
    const QList<scheduler::Preset> list = scheduler::presets(again);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().name, QString("Night: shutdown at 23:30"));

    RunEngine::Run started;
    QVERIFY2(scheduler::presetRun(list.first(), {}, fake.clock.now(), &started, &error),
        qPrintable(error));
    QCOMPARE(started.task, run.task);
    switch (run.event) {
    case scheduler::TimeOfDay:
        QCOMPARE(started.event, int(scheduler::TimeOfDay));
        QCOMPARE(started.timeOfDay, QTime(23, 30));
        QVERIFY(!started.deadline.isValid());
        break;
    case scheduler::ProgramExit:
        QCOMPARE(started.event, int(scheduler::ProgramExit));
        QCOMPARE(started.program.pid, 0);
        QCOMPARE(started.program.name, run.program.name);
        break;
    case scheduler::UsageCpuNetwork:
        QCOMPARE(started.seconds, run.seconds);
        if (run.usage.cpuChecked) {
            QCOMPARE(started.event, int(scheduler::UsageCpuNetwork));
            QVERIFY(started.usage.cpuChecked && !started.usage.netChecked);
            QCOMPARE(started.usage.cpuLevel, run.usage.cpuLevel);
        } else {
            QCOMPARE(started.event, int(scheduler::FullCounter));
        }
        break;
    default:
        QCOMPARE(started.event, int(scheduler::FullCounter));
        QCOMPARE(started.seconds, run.seconds);
    }
}

void TestPresets::runsThatCannotBeKeptAreSaidSo()
{
    RunEngine::Run nothingChosen;
    nothingChosen.event = scheduler::ProgramExit;
    RunEngine::Run builtInAlarm;
    builtInAlarm.task = scheduler::PlayAudioFile;
    builtInAlarm.seconds = 60;
    for (const RunEngine::Run& run : { nothingChosen, builtInAlarm }) {
        scheduler::BusRunArguments arguments;
        QString error;
        QVERIFY(!scheduler::presetFromRun(run, &arguments, &error));
        QVERIFY(!error.isEmpty());
    }

    // A file gone since it was saved: the preset says so when started, as the bus would.
    writeFile(dir->filePath("backup.sh"), "#!/bin/sh\n");
    QFile::setPermissions(dir->filePath("backup.sh"), QFile::ReadOwner | QFile::ExeOwner);
    RunEngine::Run execute;
    execute.task = scheduler::ExecuteFile;
    execute.seconds = 60;
    execute.details.executeLine = dir->filePath("backup.sh") + " --quiet \"two words\"";
    scheduler::BusRunArguments arguments;
    QString error;
    QVERIFY(scheduler::presetFromRun(execute, &arguments, &error));
    QCOMPARE(arguments.task,
        QStringList({ "execute", dir->filePath("backup.sh"), "--quiet", "two words" }));
    RunEngine::Run started;
    QVERIFY(scheduler::presetRun({ "Backup", arguments }, {}, fake.clock.now(), &started, &error));
    QCOMPARE(started.details.executeArguments, QStringList({ "--quiet", "two words" }));
    QVERIFY(QFile::remove(dir->filePath("backup.sh")));
    QVERIFY(!scheduler::presetRun({ "Backup", arguments }, {}, fake.clock.now(), &started, &error));
    QVERIFY2(error.contains("backup.sh"), qPrintable(error));
}

void TestPresets::theFileHoldsThemInItsPlainForm()
{
    {
        SettingsStore store(dir->path(), dir->path() + "/user");
        scheduler::setPresets(store,
            { { "Night", { { "shutdown" }, "at", "23:30:00" } },
                { "Render done; = sleep", { { "sleep" }, "when-exits-name", "ffmpeg" } } });
        QVERIFY(!store.save());
    }
    const QByteArray text = fileText(ini);
    for (const char* line : { "preset1_name=Night\n", "preset1_task=shutdown\n",
             "preset1_event=at\n", "preset1_value=23:30:00\n",
             "preset2_name=\"Render done; = sleep\"\n", "preset2_event=when-exits-name\n" })
        QVERIFY2(text.contains(line), qPrintable(QString::fromUtf8(text)));
    // Each preset beside the existing keys, in the one group.
    QCOMPARE(text.count('['), 1);
    QVERIFY(text.contains("event_mode="));
}

void TestPresets::aFileWithoutPresetsStaysAsItWas()
{
    const QByteArray before = "[Settings]\nevent_mode=2\nfirst_start=false\n";
    writeFile(ini, before);
    {
        SettingsStore store(dir->path(), dir->path() + "/user");
        QVERIFY(scheduler::presets(store).isEmpty());
        QVERIFY(!store.save());
    }
    QCOMPARE(fileText(ini), before);
}

void TestPresets::aDeletedPresetLeavesTheFile()
{
    {
        SettingsStore store(dir->path(), dir->path() + "/user");
        scheduler::setPresets(store,
            { { "One", { { "lock" }, "in", "60" } }, { "Two", { { "sleep" }, "in", "120" } } });
        QVERIFY(!store.save());
    }
    {
        SettingsStore store(dir->path(), dir->path() + "/user");
        QList<scheduler::Preset> list = scheduler::presets(store);
        list.removeFirst();
        scheduler::setPresets(store, list);
        QVERIFY(!store.save());
    }
    const QByteArray text = fileText(ini);
    QVERIFY(!text.contains("One"));
    QVERIFY(!text.contains("preset2_"));
    SettingsStore store(dir->path(), dir->path() + "/user");
    const QList<scheduler::Preset> list = scheduler::presets(store);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().name, QString("Two"));
    QCOMPARE(list.first().run.task, QStringList({ "sleep" }));
}

void TestPresets::brokenOrForeignKeysAreNoPreset()
{
    writeFile(ini,
        "[Settings]\n"
        "preset1_name=No task\npreset1_event=in\npreset1_value=60\n"
        "preset2_name=Whole\npreset2_task=lock\npreset2_event=in\npreset2_value=60\n"
        "preset0_name=Zero\npreset0_task=lock\npreset0_event=in\n"
        "presetx_name=Letters\n"
        "[Other]\npreset3_name=Elsewhere\npreset3_task=lock\npreset3_event=in\n");
    SettingsStore store(dir->path(), dir->path() + "/user");
    const QList<scheduler::Preset> list = scheduler::presets(store);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().name, QString("Whole"));
}

void TestPresets::namesAreFoundAsTyped()
{
    const QList<scheduler::Preset> list
        = { { "night", { { "lock" }, "in", "1" } }, { "Night", { { "sleep" }, "in", "1" } } };
    QCOMPARE(scheduler::findPreset(list, "Night")->run.task.first(), QString("sleep"));
    QCOMPARE(scheduler::findPreset(list, "NIGHT")->run.task.first(), QString("lock"));
    QVERIFY(!scheduler::findPreset(list, "Nigh"));
    QString error;
    QVERIFY(!scheduler::validPresetName("  ", &error));
    QVERIFY(!scheduler::validPresetName("two\nlines", &error));
    QVERIFY(!scheduler::validPresetName(QString(65, 'x'), &error));
    QVERIFY(scheduler::validPresetName("Render done: sleep", &error));
}

QTEST_GUILESS_MAIN(TestPresets)
#include "tst_presets.moc"
