// The grammar of a run asked for from outside, over any arguments: the command line (the input's
// NUL-separated words after the program's name) and the bus's Start(task, event, value) (the
// first word the event, the second its value, the rest the task) accept only sane runs, a run
// the command line accepts is the same run after it went over the bus, a program's arguments
// (kept a list all the way) included.
#include "app/commandline.h"
#include "scheduler/runrequest.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <ctime>

using scheduler::OutsideEvent;
using scheduler::RunRequest;

namespace {

bool sameRequest(const RunRequest& a, const RunRequest& b)
{
    return a.task == b.task && a.file == b.file && a.arguments == b.arguments && a.event == b.event
        && a.seconds == b.seconds && a.time == b.time && a.date == b.date
        && a.cpuPercent == b.cpuPercent && a.netPercent == b.netPercent;
}

bool takesFile(scheduler::TaskKind task)
{
    return task == scheduler::ExecuteFile || task == scheduler::PlayAudioFile;
}

// What every accepted run holds, whoever sent it.
void checkSane(const RunRequest& run, const QDateTime& now)
{
    FUZZ_CHECK(takesFile(run.task) ? QDir::isAbsolutePath(run.file) : run.file.isEmpty());
    FUZZ_CHECK(run.task == scheduler::ExecuteFile || run.arguments.isEmpty());
    for (const std::optional<int>& percent : { run.cpuPercent, run.netPercent })
        FUZZ_CHECK(!percent || (*percent >= 1 && *percent <= 99));
    if (run.event != OutsideEvent::WhenIdle)
        FUZZ_CHECK(!run.cpuPercent && !run.netPercent);
    if (run.event == OutsideEvent::At) {
        FUZZ_CHECK(run.time.isValid() && run.time.msec() == 0);
        const QDateTime deadline = scheduler::requestDeadline(run, now);
        FUZZ_CHECK(deadline.isValid());
        // Never due before it was asked for: the task would come at once.
        FUZZ_CHECK(deadline >= now.addMSecs(-now.time().msec()));
        FUZZ_CHECK(deadline <= now.addYears(1).addDays(1));
    } else {
        FUZZ_CHECK(run.seconds >= 1 && run.seconds <= scheduler::kLongestRunSeconds);
    }
}

// A request that went out over the bus comes back the same.
void checkOverTheBus(const RunRequest& run, const QDateTime& now)
{
    RunRequest back;
    QString error;
    const scheduler::RequestError result
        = scheduler::fromBusArguments(scheduler::toBusArguments(run), now, &back, &error);
    FUZZ_CHECK(result == scheduler::RequestError::None);
    FUZZ_CHECK(sameRequest(back, run));
}

void checkValues(const QString& text, const QDateTime& now)
{
    qint64 seconds = 0;
    QString error;
    if (scheduler::parseDuration(text, &seconds, &error)) {
        FUZZ_CHECK(seconds >= 1 && seconds <= scheduler::kLongestRunSeconds);
        qint64 again = 0;
        FUZZ_CHECK(scheduler::parseDuration(QString::number(seconds), &again, &error));
        FUZZ_CHECK(again == seconds);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    int percent = 0;
    error.clear();
    if (scheduler::parsePercent(text, &percent, &error))
        FUZZ_CHECK(percent >= 1 && percent <= 99);
    else
        FUZZ_CHECK(!error.isEmpty());
    QTime time;
    QDate date;
    error.clear();
    if (scheduler::parseClockTime(text, now, &time, &date, &error)) {
        FUZZ_CHECK(time.isValid());
        if (date.isValid())
            FUZZ_CHECK(scheduler::timeOfDayDeadline(date, time, now) <= now.addYears(1));
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
}

// The moments the clock times are read against: an ordinary one, the last second of a year,
// just before each daylight-saving change of the zone, and inside the repeated hour.
QDateTime moment(uint which)
{
    static const QDateTime moments[] = {
        QDateTime(QDate(2025, 6, 15), QTime(12, 0, 0, 500)),
        QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2025, 3, 30), QTime(1, 59, 30)),
        QDateTime(QDate(2025, 10, 26), QTime(2, 58, 0)),
        // 02:30 the second time, after the clock went back.
        QDateTime::fromSecsSinceEpoch(1761442200),
    };
    return moments[which % std::size(moments)];
}

// A folder with the relative names the inputs can reach: a program, a sound, a folder.
const QString& fixtureFolder()
{
    static QTemporaryDir folder;
    static const QString root = [] {
        for (const char* name : { "a.sh", "tone.ogg", "with space.sh" }) {
            QFile file(folder.filePath(QLatin1String(name)));
            if (file.open(QIODevice::WriteOnly))
                file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
        QDir(folder.path()).mkdir(QStringLiteral("folder"));
        return folder.path();
    }();
    return root;
}

// The inputs' relative names are read in the fixture folder; the fuzzer's own (its corpus,
// what it saves) in the folder it was started in.
class InFixtureFolder {
public:
    InFixtureFolder()
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(fixtureFolder());
    }
    ~InFixtureFolder() { QDir::setCurrent(previous); }

private:
    const QString previous;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Clock times in a zone with daylight saving, whatever the machine's.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    fixtureFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList words;
    if (!bytes.isEmpty()) {
        for (const QByteArray& word : bytes.split('\0'))
            words << QString::fromUtf8(word);
    }
    const QDateTime now = moment(uint(qHash(bytes)));
    const InFixtureFolder inFixtureFolder;

    const CommandLine command
        = parseCommandLine(QStringList { QStringLiteral("vesperon") } + words, now);
    FUZZ_CHECK((command.action == CommandLine::Action::Invalid) == !command.error.isEmpty());
    if (command.action == CommandLine::Action::Run) {
        checkSane(command.run, now);
        checkOverTheBus(command.run, now);
    }

    scheduler::BusRunArguments bus;
    bus.event = words.value(0);
    bus.value = words.value(1);
    bus.task = words.mid(2);
    RunRequest run;
    QString error;
    const scheduler::RequestError result = scheduler::fromBusArguments(bus, now, &run, &error);
    FUZZ_CHECK((result == scheduler::RequestError::None) == error.isEmpty());
    if (result == scheduler::RequestError::None) {
        checkSane(run, now);
        checkOverTheBus(run, now);
    }

    for (const QString& word : words.mid(0, 4))
        checkValues(word, now);
    return 0;
}
