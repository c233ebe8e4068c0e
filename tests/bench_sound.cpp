// The sound library with long files, measured through the binding as the program uses it: how
// long a probe takes, what playing costs in memory and wake-ups, how long stopping takes, and
// whether many plays leave anything behind.
//   bench_sound FOLDER   FOLDER holds the files to measure (tools/bench-sound.sh makes them)
#include "app/resources.h"
#include "audio/audioengine.h"
#include "tests/support/soundfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QResource>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Takes the first number after "field:", so a line "VmRSS:   5120 kB" gives 5120 and the unit is
// dropped. A file that cannot be opened and a field that is not there both give 0, so a thread
// that ends between the listing and the read simply adds nothing.
qint64 statusField(const QString& file, const QByteArray& field)
{
    QFile status(file);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The match starts at the line's beginning, so asking for "voluntary_ctxt_switches" does
        // not hit the "nonvoluntary_ctxt_switches" line.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

qint64 residentKiB() { return statusField(QStringLiteral("/proc/self/status"), "VmRSS"); }

// One snapshot. The kernel counts switches over a thread's whole life, so only the difference of
// two snapshots says anything about a period, and a thread that ends in between takes its count
// with it.
struct Threads {
    int all = 0;
    int audio = 0; // SDL's mixing threads
    qint64 audioSwitches = 0; // their voluntary and forced context switches: one wake-up each
    qint64 allSwitches = 0;
};

Threads threads()
{
    Threads t;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString status = tasks.filePath(task + QStringLiteral("/status"));
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        const bool audio = comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio");
        const qint64 switches = statusField(status, "voluntary_ctxt_switches")
            + statusField(status, "nonvoluntary_ctxt_switches");
        ++t.all;
        t.allSwitches += switches;
        if (audio) {
            ++t.audio;
            t.audioSwitches += switches;
        }
    }
    return t;
}

int openFiles() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size()); }

// Polls every 2 ms, testing before the first sleep, so a condition already true costs no wait.
// Times measured through it can be late by about one poll. The callers here ignore a false result:
// a sound that never starts shows up as a figure of about 5000 ms.
bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// Sorts its own copy, so the caller's order stays. With 21 values this is the true middle, index
// 10; with 20 it is also index 10, the upper of the two middle ones.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

int failures = 0;

// A negative limit means the figure is only printed. Zero is a real target, used for things that
// must not grow, and a value equal to its limit meets it. Missed targets add to `failures`, which
// decides the exit code.
void report(const char* what, double value, const char* unit, double limit = -1)
{
    const bool met = limit < 0 || value <= limit;
    if (!met)
        ++failures;
    if (limit < 0)
        std::printf("%-58s %10.2f %s\n", what, value, unit);
    else
        std::printf("%-58s %10.2f %s  (target <= %g: %s)\n", what, value, unit, limit,
            met ? "met" : "NOT MET");
    std::fflush(stdout);
}

} // namespace

// Exits with 2 when no folder is given, with 1 when the library does not bind or a target is
// missed or a probe refused, and with 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sound FOLDER\n");
        return 2;
    }
    initResources();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    std::printf("sound output: SDL_AUDIODRIVER=%s\n",
        qEnvironmentVariableIsSet("SDL_AUDIODRIVER")
            ? qPrintable(qEnvironmentVariable("SDL_AUDIODRIVER"))
            : "(SDL's choice)");

    AudioEngine engine;
    if (engine.bind({ testsupport::soundLibraryBuildFile(testsupport::SoundLibraryKind::Real) })
        != AudioEngine::Binding::Bound) {
        std::fprintf(stderr, "the sound library did not bind\n");
        return 1;
    }
    const QByteArray warning = QResource(QStringLiteral(":/Vesperon/sounds/warning.mp3")).uncompressedData();
    // Taken after binding and after the warning sound is read, so neither is charged to the files
    // played below.
    const qint64 idle = residentKiB();
    report("resident memory, bound and idle", idle / 1024.0, "MiB");

    for (const QString& name : files) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const double mib = QFileInfo(folder.filePath(name)).size() / 1048576.0;
        std::printf("\n%s (%.0f MiB)\n", qPrintable(name), mib);
        QList<double> probes;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            const bool ok = engine.probeFile(path.constData());
            // Stored before the result is looked at: even a file refused at the first probe leaves
            // one value, which the max_element below needs in order to have something to point to.
            probes << t.nsecsElapsed() / 1e6;
            if (!ok) {
                std::printf("  refused\n");
                ++failures;
                break;
            }
        }
        report("  probe, median of 21", median(probes), "ms", 20);
        report("  probe, slowest", *std::max_element(probes.begin(), probes.end()), "ms", 20);

        QElapsedTimer t;
        t.start();
        engine.playFile(path.constData(), true);
        report("  play call returns after", t.nsecsElapsed() / 1e6, "ms");
        waitFor([] { return threads().audio > 0; }, 5000);
        // The timer still runs from before the play call, so this figure includes the one above
        // it.
        report("  sound running after", t.nsecsElapsed() / 1e6, "ms");
        qint64 peak = 0;
        for (int i = 0; i < 30; ++i) {
            QThread::msleep(100);
            peak = std::max(peak, residentKiB());
        }
        report("  resident memory while it plays, above idle", (peak - idle) / 1024.0, "MiB", 10);
        t.restart();
        engine.stop();
        report("  stop call returns after", t.nsecsElapsed() / 1e6, "ms");
        // The next file has to start with no audio thread left, or its wait for one would be met
        // at once by this file's thread.
        waitFor([] { return threads().audio == 0; }, 5000);
    }

    // The warning sound of the last minute, looping: how often the threads wake while it plays.
    std::printf("\nwarning sound looping for 10 s\n");
    engine.playData(warning.constData(), int(warning.size()), true);
    waitFor([] { return threads().audio > 0; }, 5000);
    // Lets the wake-ups of starting up pass before the first snapshot.
    QThread::msleep(500);
    const Threads before = threads();
    QThread::msleep(10000);
    const Threads after = threads();
    // Switches over ten seconds, divided by 10: 120 of them make 12 per second, which just meets
    // the target.
    report("  audio thread wake-ups", (after.audioSwitches - before.audioSwitches) / 10.0, "/s", 12);
    report("  all threads of the process, wake-ups",
        (after.allSwitches - before.allSwitches) / 10.0, "/s");
    QList<double> stops;
    for (int i = 0; i < 20; ++i) {
        engine.playData(warning.constData(), int(warning.size()), true);
        waitFor([] { return threads().audio > 0; }, 5000);
        // Gives the sound time to be under way. The timer then covers the stop call alone, not the
        // wait for the thread to go.
        QThread::msleep(50);
        QElapsedTimer s;
        s.start();
        engine.stop();
        stops << s.nsecsElapsed() / 1e6;
        waitFor([] { return threads().audio == 0; }, 5000);
    }
    report("  stop while it plays, median of 20", median(stops), "ms", 1);
    report("  stop while it plays, slowest", *std::max_element(stops.begin(), stops.end()), "ms", 1);

    // Many plays and stops of the longest file, each one heard before it is stopped.
    if (!files.isEmpty()) {
        QString longest = files.first();
        for (const QString& name : files) {
            if (QFileInfo(folder.filePath(name)).size() > QFileInfo(folder.filePath(longest)).size())
                longest = name;
        }
        const QByteArray path = QFile::encodeName(folder.filePath(longest));
        std::printf("\n300 plays and stops of %s\n", qPrintable(longest));
        auto cycle = [&] {
            engine.playFile(path.constData(), false);
            waitFor([] { return threads().audio > 0; }, 5000);
            engine.stop();
            waitFor([] { return threads().audio == 0; }, 5000);
        };
        // Ten rounds first, so that what is allocated once and kept is already in the starting
        // figures.
        for (int i = 0; i < 10; ++i)
            cycle();
        const qint64 rss = residentKiB();
        const int fds = openFiles();
        const int count = threads().all;
        for (int i = 0; i < 300; ++i)
            cycle();
        // Threads may take a moment to disappear. The result is not needed, as the thread count is
        // reported below either way.
        waitFor([&] { return threads().all <= count; }, 2000);
        // Half a MiB over 300 plays is about 1.7 KiB each: a loss of 2 KiB per play would add up
        // to 0.59 MiB and miss the target.
        report("  resident memory grown", (residentKiB() - rss) / 1024.0, "MiB", 0.5);
        report("  open files grown", openFiles() - fds, "", 0);
        report("  threads grown", threads().all - count, "", 0);
    }
    std::printf("\n%s\n", failures ? "some targets NOT MET" : "all targets met");
    return failures ? 1 : 0;
}
