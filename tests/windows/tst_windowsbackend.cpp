// The Windows backend as the program uses it, run under Wine: the clocks, the power probes and
// the task list built from them, starting programs without a command interpreter, the wake-up
// timer, the writable-path check and where the settings file lies.
#include "settings/settingsstore.h"
#include "platform/languageid.h"
#include "platform/platform.h"
#include "platform/windows/systemcalls.h"
#include "platform/windows/windowsbackend.h"
#include "ui/maindialog.h"
#include "scheduler/runengine.h"
#include "scheduler/schedulerlogic.h"
#include "ui_maindialog.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <windows.h>

#include <cstddef>

Q_DECLARE_METATYPE(platform::SessionEnd)

namespace {

QString recorder()
{
    return QCoreApplication::applicationDirPath() + "/recordargs.exe";
}

// What recordargs.exe wrote: its command line, then one argument per line.
QStringList readRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool waitForFile(const QString& path, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (QFileInfo(path).size() > 0) {
            // The writer closes the file right after its last line.
            QThread::msleep(100);
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace

class TestWindowsBackend : public QObject {
    Q_OBJECT

private slots:
    void clocks();
    void probesDecideTheTaskList();
    void sessionEndIsRequestedSoThatProgramsMayObject_data();
    void sessionEndIsRequestedSoThatProgramsMayObject();
    void aRefusedRequestSaysWhyInTheSystemsWords_data();
    void aRefusedRequestSaysWhyInTheSystemsWords();
    void sleepAndHibernateHoldTheirPrivilege_data();
    void sleepAndHibernateHoldTheirPrivilege();
    void modernStandbyHasNoSleep_data();
    void modernStandbyHasNoSleep();
    void theAlarmKeepsTheMachineAwake();
    void shellStartsProgramsWithTheirOwnArguments_data();
    void shellStartsProgramsWithTheirOwnArguments();
    void shellHandsAnArgumentListOnUnchanged_data();
    void shellHandsAnArgumentListOnUnchanged();
    void shellRefusesWhatIsNotThere();
    void wakeTimer();
    void writablePaths();
    void settingsBesideTheProgramOrUnderAppData();
    void executablePath();
    void shutdownTrackerPolicyInTheRegistry();
    void readingThePolicyChangesNothing();
    void languageIdentifier();
    void processorTimes();
    void interfaceTable();
    void systemErrorsInTheSystemsWords();
};

void TestWindowsBackend::clocks()
{
    platform::Clock* clock = platform::services().clock;
    const qint64 first = clock->elapsedMs();
    QThread::msleep(120);
    const qint64 second = clock->elapsedMs();
    QVERIFY2(second - first >= 100, qPrintable(QString::number(second - first)));
    QVERIFY(second - first < 5000);
    QVERIFY(qAbs(clock->now().msecsTo(QDateTime::currentDateTime())) < 2000);
}

void TestWindowsBackend::probesDecideTheTaskList()
{
    platform::PowerSession* power = platform::services().power;
    const bool shutdown = power->canShutdown();
    const bool suspend = power->canSuspend();
    const bool hibernate = power->canHibernate();
    qInfo("power probes: shutdown %d, suspend %d, hibernate %d", shutdown, suspend, hibernate);

    // The task list the window builds from the real answers, whatever this system gives.
    QTemporaryDir dir;
    globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
    // Not a first start, so that closing the window shows no notice.
    globalSettings->setBool("first_start", false);
    // No sound library lies beside the test, and the window says so in a box.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(50);
    {
        RunEngine engine;
        MainDialog window(engine, Qt::CustomizeWindowHint);
        QComboBox* tasks = window.form()->comboBoxTask;
        QList<int> offered;
        for (int i = 0; i < tasks->count(); ++i)
            offered << tasks->itemData(i).toInt();
        QList<int> expected;
        for (scheduler::TaskKind kind : scheduler::offeredTasks(shutdown, suspend, hibernate))
            expected << int(kind);
        QCOMPARE(offered, expected);
        QCOMPARE(offered.first(), int(scheduler::Restart));
        QCOMPARE(offered.contains(int(scheduler::Hibernate)), hibernate);
    }
    delete globalSettings;
    globalSettings = nullptr;
}

void TestWindowsBackend::sessionEndIsRequestedSoThatProgramsMayObject_data()
{
    QTest::addColumn<platform::SessionEnd>("what");
    QTest::addColumn<bool>("force");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("needsPrivilege");
    using platform::SessionEnd;
    QTest::newRow("shutdown") << SessionEnd::Shutdown << false << uint(EWX_POWEROFF) << true;
    QTest::newRow("restart") << SessionEnd::Restart << false << uint(EWX_REBOOT) << true;
    QTest::newRow("log off") << SessionEnd::LogOff << false << uint(EWX_LOGOFF) << false;
    // "Force tasks" alone closes programs without their question.
    QTest::newRow("shutdown, forced")
        << SessionEnd::Shutdown << true << uint(EWX_POWEROFF | EWX_FORCE) << true;
    QTest::newRow("restart, forced")
        << SessionEnd::Restart << true << uint(EWX_REBOOT | EWX_FORCE) << true;
    QTest::newRow("log off, forced") << SessionEnd::LogOff << true << uint(EWX_FORCE) << false;
}

namespace {

// What the backend asked of the system, in place of the system doing it.
struct Recorder {
    static inline QStringList calls;
    static inline DWORD refusal = ERROR_SUCCESS;
    static BOOL WINAPI exitWindowsEx(UINT flags, DWORD reason)
    {
        calls << QString("ExitWindowsEx %1 %2").arg(flags).arg(reason, 0, 16);
        SetLastError(refusal);
        return refusal == ERROR_SUCCESS;
    }
    static BOOLEAN WINAPI setSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN noWake)
    {
        calls << QString("SetSuspendState %1 %2 %3").arg(hibernate).arg(force).arg(noWake);
        SetLastError(refusal);
        return refusal == ERROR_SUCCESS;
    }
    static EXECUTION_STATE WINAPI setThreadExecutionState(EXECUTION_STATE state)
    {
        calls << QString("SetThreadExecutionState %1").arg(state, 0, 16);
        return ES_CONTINUOUS;
    }
};

// Replaces the system's calls for one test; the real ones would end the session the tests run
// in, or put the machine to sleep.
struct RecordedCalls {
    RecordedCalls()
        : saved(platform::windows::systemCalls())
    {
        Recorder::calls.clear();
        Recorder::refusal = ERROR_SUCCESS;
        auto& calls = platform::windows::systemCalls();
        calls.exitWindowsEx = Recorder::exitWindowsEx;
        calls.setSuspendState = Recorder::setSuspendState;
        calls.setThreadExecutionState = Recorder::setThreadExecutionState;
    }
    ~RecordedCalls() { platform::windows::systemCalls() = saved; }
    platform::windows::SystemCalls saved;
};

// Whether the process token holds the shutdown privilege enabled now.
bool shutdownPrivilegeEnabled()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    LUID shutdown {};
    LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &shutdown);
    PRIVILEGE_SET set {};
    set.PrivilegeCount = 1;
    set.Control = PRIVILEGE_SET_ALL_NECESSARY;
    set.Privilege[0].Luid = shutdown;
    BOOL held = FALSE;
    PrivilegeCheck(token, &set, &held);
    CloseHandle(token);
    return held != FALSE;
}

// Takes the privilege back, so that a test sees the backend enable it.
void disableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token))
        return;
    TOKEN_PRIVILEGES privileges {};
    privileges.PrivilegeCount = 1;
    LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    privileges.Privileges[0].Attributes = 0;
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

} // namespace

void TestWindowsBackend::sessionEndIsRequestedSoThatProgramsMayObject()
{
    QFETCH(platform::SessionEnd, what);
    QFETCH(bool, force);
    QFETCH(uint, flags);
    QFETCH(bool, needsPrivilege);
    RecordedCalls recorded;
    disableShutdownPrivilege();
    QVERIFY(!shutdownPrivilegeEnabled());
    platform::PowerSession* power = platform::services().power;
    // Answered while the program is open, so that a refusal can still be shown.
    QVERIFY(power->endsSessionWhileOpen());
    QVERIFY(power->canEndSession(what));
    QVERIFY(power->endSession(what, force));
    // A planned end "for other reasons", never an unplanned one.
    QCOMPARE(Recorder::calls,
        QStringList { QString("ExitWindowsEx %1 80000000").arg(flags) });
    QCOMPARE(shutdownPrivilegeEnabled(), needsPrivilege);
}

void TestWindowsBackend::aRefusedRequestSaysWhyInTheSystemsWords_data()
{
    QTest::addColumn<uint>("error");
    QTest::newRow("privilege not held") << uint(ERROR_PRIVILEGE_NOT_HELD);
    QTest::newRow("access denied") << uint(ERROR_ACCESS_DENIED);
}

void TestWindowsBackend::aRefusedRequestSaysWhyInTheSystemsWords()
{
    QFETCH(uint, error);
    RecordedCalls recorded;
    Recorder::refusal = error;
    platform::PowerSession* power = platform::services().power;
    const platform::Failure expected { platform::Failure::Reason::SystemMessage,
        platform::windows::systemErrorText(error), QString() };
    QVERIFY(!expected.text.isEmpty());
    QVERIFY(!power->endSession(platform::SessionEnd::Shutdown, false));
    QCOMPARE(power->lastFailure(), expected);
    QVERIFY(!power->suspend(false, false));
    QCOMPARE(power->lastFailure(), expected);
}

void TestWindowsBackend::sleepAndHibernateHoldTheirPrivilege_data()
{
    QTest::addColumn<bool>("hibernate");
    QTest::addColumn<bool>("force");
    QTest::newRow("sleep") << false << false;
    QTest::newRow("hibernate, forced") << true << true;
}

void TestWindowsBackend::sleepAndHibernateHoldTheirPrivilege()
{
    QFETCH(bool, hibernate);
    QFETCH(bool, force);
    RecordedCalls recorded;
    disableShutdownPrivilege();
    platform::PowerSession* power = platform::services().power;
    QVERIFY(power->suspend(hibernate, force));
    // Wake events stay on: the wake-up timer must be able to end the sleep.
    QCOMPARE(Recorder::calls,
        QStringList { QString("SetSuspendState %1 %2 0").arg(int(hibernate)).arg(int(force)) });
    QVERIFY(shutdownPrivilegeEnabled());
    QCOMPARE(power->lastFailure(), platform::Failure {});
}

namespace {
SYSTEM_POWER_CAPABILITIES reportedCapabilities {};
BOOLEAN WINAPI reportCapabilities(PSYSTEM_POWER_CAPABILITIES capabilities)
{
    *capabilities = reportedCapabilities;
    return TRUE;
}
} // namespace

void TestWindowsBackend::modernStandbyHasNoSleep_data()
{
    QTest::addColumn<bool>("modernStandby");
    QTest::addColumn<bool>("s3");
    QTest::addColumn<bool>("sleepOffered");
    QTest::newRow("modern standby alone") << true << false << false;
    QTest::newRow("modern standby beside S3") << true << true << true;
    QTest::newRow("S3") << false << true << true;
}

void TestWindowsBackend::modernStandbyHasNoSleep()
{
    QFETCH(bool, modernStandby);
    QFETCH(bool, s3);
    QFETCH(bool, sleepOffered);
    const platform::windows::SystemCalls saved = platform::windows::systemCalls();
    reportedCapabilities = {};
    reportedCapabilities.SystemS3 = s3;
    // The member mingw-w64 still calls spare: three bytes after FastSystemS4.
    reinterpret_cast<BYTE*>(&reportedCapabilities)[offsetof(SYSTEM_POWER_CAPABILITIES, FastSystemS4) + 3]
        = modernStandby;
    platform::windows::systemCalls().getPwrCapabilities = reportCapabilities;
    const bool canSuspend = platform::services().power->canSuspend();
    platform::windows::systemCalls() = saved;
    QCOMPARE(canSuspend, sleepOffered && IsPwrSuspendAllowed() != FALSE);
    if (!sleepOffered) {
        // The task list leaves Sleep out, as on a Linux machine that cannot suspend.
        QVERIFY(!scheduler::offeredTasks(true, canSuspend, true).contains(scheduler::Sleep));
    }
}

void TestWindowsBackend::theAlarmKeepsTheMachineAwake()
{
    RecordedCalls recorded;
    platform::PowerSession* power = platform::services().power;
    power->keepAwake(true);
    power->keepAwake(false);
    QCOMPARE(Recorder::calls,
        QStringList({ QString("SetThreadExecutionState %1")
                          .arg(uint(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), 0, 16),
            QString("SetThreadExecutionState %1").arg(uint(ES_CONTINUOUS), 0, 16) }));
}

void TestWindowsBackend::shellStartsProgramsWithTheirOwnArguments_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no parameters") << "plain"
                                   << "" << QStringList {};
    QTest::newRow("quoted argument") << "plain"
                                     << " one \"two three\"" << QStringList { "one", "two three" };
    // A command interpreter would run the second command or redirect; a program start hands
    // the characters on.
    QTest::newRow("interpreter characters")
        << "plain"
        << " a&echo x>out.txt|b %PATH%" << QStringList { "a&echo", "x>out.txt|b", "%PATH%" };
    QTest::newRow("folder with spaces and umlauts") << "Ordner mit Müller"
                                                    << " x" << QStringList { "x" };
}

void TestWindowsBackend::shellStartsProgramsWithTheirOwnArguments()
{
    QFETCH(QString, folder);
    QFETCH(QString, parameters);
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(folder));
    const QString program = dir.path() + "/" + folder + "/recordargs.exe";
    QVERIFY(QFile::copy(recorder(), program));
    const QString record = dir.path() + "/record.txt";
    qputenv("RECORDARGS_FILE", QDir::toNativeSeparators(record).toLocal8Bit());

    QVERIFY(platform::services().shell->open(program, parameters));
    QVERIFY2(waitForFile(record), "the program did not start");
    const QStringList lines = readRecord(record);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.mid(1), arguments);
    QVERIFY(!QFile::exists(dir.path() + "/out.txt"));
    QVERIFY(!QFile::exists(dir.path() + "/" + folder + "/out.txt"));
}

void TestWindowsBackend::shellHandsAnArgumentListOnUnchanged_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The record holds one argument a line, so none holds a line break here.
    QTest::newRow("plain") << QStringList { "-v", "file.txt" };
    QTest::newRow("apostrophes") << QStringList { "don't", "it's", "'" };
    QTest::newRow("double quotes") << QStringList { "say \"hi\"", "\"", "a\"b", "\"\"\"" };
    QTest::newRow("backslashes") << QStringList { "C:\\dir\\x", "\\", "a\\\"b", "end\\",
        "two \\\\" };
    QTest::newRow("blanks") << QStringList { "two words", " lead", "trail ", "\t" };
    QTest::newRow("empty ones") << QStringList { "", "x", "" };
    QTest::newRow("interpreter characters") << QStringList { "a&echo", "x>out.txt|b", "%PATH%" };
    QTest::newRow("the issue's") << QStringList { "don't", "C:\\dir\\x", "a\"b", "it's", "last" };
}

void TestWindowsBackend::shellHandsAnArgumentListOnUnchanged()
{
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    const QString program = dir.path() + "/recordargs.exe";
    QVERIFY(QFile::copy(recorder(), program));
    const QString record = dir.path() + "/record.txt";
    qputenv("RECORDARGS_FILE", QDir::toNativeSeparators(record).toLocal8Bit());

    QVERIFY(platform::services().shell->openWithArguments(program, arguments));
    QVERIFY2(waitForFile(record), "the program did not start");
    const QStringList lines = readRecord(record);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.mid(1), arguments);
    QVERIFY(!QFile::exists(dir.path() + "/out.txt"));
}

void TestWindowsBackend::shellRefusesWhatIsNotThere()
{
    QTemporaryDir dir;
    platform::Shell* shell = platform::services().shell;
    QVERIFY(!shell->open(dir.path() + "/missing.exe", QString()));
    QVERIFY(!shell->open(QString(), QString()));
}

void TestWindowsBackend::wakeTimer()
{
    platform::WakeTimer* wake = platform::services().wake;
    QVERIFY(wake->canArm());
    const bool armed = wake->arm(3600);
    qInfo("wake timer armed an hour ahead: %d", armed);
    // Cancelling is harmless whatever arm() said, also twice, and a later arm starts afresh.
    wake->cancel();
    wake->cancel();
    QCOMPARE(wake->arm(0), armed);
    wake->cancel();
    // A time beyond what the timer can count is refused, not wrapped into the past.
    QVERIFY(!wake->arm(std::numeric_limits<qint64>::max() / 2));
}

void TestWindowsBackend::writablePaths()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/file.txt";
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
    QVERIFY(platform::isWritablePath(dir.path()));
    QVERIFY(platform::isWritablePath(file));
    QVERIFY(!platform::isWritablePath(dir.path() + "/missing"));

    QVERIFY(
        SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(file).utf16()),
            FILE_ATTRIBUTE_READONLY));
    QVERIFY(!platform::isWritablePath(file));
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(file).utf16()),
        FILE_ATTRIBUTE_NORMAL);

    // A folder's read-only attribute does not keep anyone from writing there (Explorer sets it
    // on folders it customises); only creating a file tells, and the probe leaves nothing.
    const std::wstring folder = QDir::toNativeSeparators(dir.path()).toStdWString();
    QVERIFY(SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_READONLY));
    QVERIFY(platform::isWritablePath(dir.path()));
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "file.txt" });

    // The program folders are shared by every user, whatever an elevated run may write there.
    const QString programFiles = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
    QVERIFY(!programFiles.isEmpty());
    QVERIFY(platform::isSystemFolder(programFiles + "/Vesperon/"));
    QVERIFY(platform::isSystemFolder(programFiles.toUpper()));
    // So is the user's own program folder, where the installer puts the program.
    const QString userPrograms
        = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) + "/Programs";
    QVERIFY(platform::isSystemFolder(userPrograms + "/Vesperon"));
    QVERIFY(!platform::isSystemFolder(QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"))));
    QVERIFY(!platform::isSystemFolder(dir.path()));
}

void TestWindowsBackend::settingsBesideTheProgramOrUnderAppData()
{
    const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    QVERIFY(!appData.isEmpty());
    QCOMPARE(userConfigDirectory(), appData + "/Vesperon");

    // A folder that can be written keeps the file beside the program.
    QTemporaryDir dir;
    QTemporaryDir user;
    {
        SettingsStore store(dir.path(), user.path() + "/Vesperon");
        QCOMPARE(store.iniPath, dir.path() + "/Vesperon.ini");
        store.setInt("opacity", 2);
    }
    QSettings saved(dir.path() + "/Vesperon.ini", QSettings::IniFormat);
    QCOMPARE(saved.value("Settings/opacity").toInt(), 2);

    // One that cannot sends it to the user's application data.
    QTemporaryDir fallback;
    const QString missingFolder = dir.path() + "/not-there";
    {
        SettingsStore store(missingFolder, fallback.path() + "/Vesperon");
        QCOMPARE(store.iniPath, fallback.path() + "/Vesperon/Vesperon.ini");
    }
    QVERIFY(QFile::exists(fallback.path() + "/Vesperon/Vesperon.ini"));
}

void TestWindowsBackend::executablePath()
{
    const QString path = platform::executablePath();
    QVERIFY(path.endsWith("/tst_windowsbackend.exe", Qt::CaseInsensitive));
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!path.contains('\\'));
}

void TestWindowsBackend::shutdownTrackerPolicyInTheRegistry()
{
    const wchar_t* key = L"Software\\Policies\\Microsoft\\Windows NT\\Reliability";
    const wchar_t* name = L"ShutdownReasonOn";
    // What the registry itself holds, read past the backend.
    auto stored = [&]() -> std::optional<quint32> {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size)
            != ERROR_SUCCESS)
            return std::nullopt;
        return quint32(value);
    };

    platform::PolicyValue* policy = platform::services().shutdownTracker;
    QVERIFY(policy);
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, key, name);
    QCOMPARE(policy->read(), std::optional<quint32>());

    QVERIFY(policy->write(1));
    QCOMPARE(stored(), std::optional<quint32>(1));
    QCOMPARE(policy->read(), std::optional<quint32>(1));
    QVERIFY(policy->write(0));
    QCOMPARE(stored(), std::optional<quint32>(0));
    QCOMPARE(policy->read(), std::optional<quint32>(0));

    // A value of another type is not a setting of ours.
    const wchar_t text[] = L"1";
    QCOMPARE(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, name, REG_SZ, text, sizeof text),
        LSTATUS(ERROR_SUCCESS));
    QVERIFY(policy->read() != std::optional<quint32>(1));
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, key, name);
}

// Opening the options reads the machine's policy: that must neither create its key nor need
// more than the right to read it.
void TestWindowsBackend::readingThePolicyChangesNothing()
{
    const wchar_t* key = L"Software\\Policies\\Microsoft\\Windows NT\\Reliability";
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
    platform::PolicyValue* policy = platform::services().shutdownTracker;
    QCOMPARE(policy->read(), std::optional<quint32>());
    // The prefix's user is an administrator, so a write would be allowed; asking changes nothing.
    QVERIFY(policy->canWrite());
    HKEY opened = nullptr;
    QCOMPARE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened),
        LSTATUS(ERROR_FILE_NOT_FOUND));
    // A write creates the key where the policy editor would.
    QVERIFY(policy->write(0));
    QCOMPARE(policy->read(), std::optional<quint32>(0));
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
}

void TestWindowsBackend::languageIdentifier()
{
    const std::optional<quint16> id = platform::systemLanguageId();
    QVERIFY(id.has_value());
    QCOMPARE(*id, quint16(GetUserDefaultLangID()));
    // A primary language in the low ten bits; Wine's default locale here is a real one.
    QVERIFY((*id & 0x3ff) != 0);
}

void TestWindowsBackend::processorTimes()
{
    platform::ProcessorTimesReader* reader = platform::services().processorTimes;
    QVERIFY(reader);
    const platform::ProcessorTimes first = reader->read();
    // Keep one processor busy for a while, so that busy time must grow.
    QElapsedTimer spin;
    spin.start();
    volatile quint64 sink = 0;
    while (spin.elapsed() < 300)
        sink = sink + 1;
    const platform::ProcessorTimes second = reader->read();
    qInfo("processor times: idle %lld, kernel %lld, user %lld", qlonglong(second.idle),
        qlonglong(second.kernel), qlonglong(second.user));
    QVERIFY(second.kernel >= second.idle);
    QVERIFY(second.idle >= first.idle);
    QVERIFY(second.kernel >= first.kernel);
    QVERIFY(second.user >= first.user);
    const qint64 busy
        = (second.kernel + second.user - second.idle) - (first.kernel + first.user - first.idle);
    QVERIFY2(busy > 0, "a busy loop left no busy time");
}

void TestWindowsBackend::interfaceTable()
{
    platform::InterfaceTableReader* reader = platform::services().interfaces;
    QVERIFY(reader);
    QVector<platform::InterfaceCounters> rows;
    QVERIFY(reader->read(rows));
    qInfo("interfaces: %d", int(rows.size()));
    // Wine reports the machine's interfaces, loopback at least.
    QVERIFY(!rows.isEmpty());
    for (const platform::InterfaceCounters& row : rows)
        QVERIFY(row.addressLength <= 8);
    // A second reading reuses the vector and sees the same interfaces.
    QVector<platform::InterfaceCounters> again = rows;
    QVERIFY(reader->read(again));
    QCOMPARE(again.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(again.at(i).identity, rows.at(i).identity);
}

// A refusal names the system's reason: its own text, on the one line the status line has.
void TestWindowsBackend::systemErrorsInTheSystemsWords()
{
    for (const DWORD code : { DWORD(ERROR_ACCESS_DENIED), DWORD(ERROR_NOT_SUPPORTED) }) {
        const QString text = platform::windows::systemErrorText(code);
        QVERIFY2(!text.isEmpty(), qPrintable(QString::number(code)));
        QVERIFY2(!text.contains('\n') && !text.contains('\r') && text == text.trimmed(),
            qPrintable(text));
    }
    // A code the system has no text for gives none, rather than a placeholder.
    QCOMPARE(platform::windows::systemErrorText(0x2FFFFFFF), QString());
}

QTEST_MAIN(TestWindowsBackend)
#include "tst_windowsbackend.moc"
