// The command line's grammar.
#include "app/commandline.h"

namespace {

using scheduler::OutsideEvent;
using scheduler::TaskKind;

// Qt's own options that take a value; QApplication reads and removes them later.
const char* const qtOptionsWithValue[] = { "-platform", "-platformpluginpath", "-platformtheme",
    "-plugin", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-display", "-geometry",
    "-style", "-stylesheet", "-session", "-name", "-title" };
const char* const qtFlags[] = { "-reverse", "-nograb", "-dograb", "-sync", "-widgetcount" };

bool isQtOptionWithValue(const QString& argument)
{
    for (const char* option : qtOptionsWithValue) {
        if (argument == QLatin1String(option))
            return true;
    }
    return false;
}

bool isQtFlag(const QString& argument)
{
    for (const char* option : qtFlags) {
        if (argument == QLatin1String(option))
            return true;
    }
    // "-style=fusion" and the like carry their value.
    for (const char* option : qtOptionsWithValue) {
        if (argument.startsWith(QLatin1String(option) + QLatin1Char('=')))
            return true;
    }
    return false;
}

// An unknown option is named as it was typed, unless it is too long to read.
constexpr int kLongestShownOption = 64;

CommandLine invalid(const QString& line)
{
    CommandLine refused;
    refused.action = CommandLine::Action::Invalid;
    refused.error = line;
    return refused;
}

// The value of `option` is within the grammar's bound, or `error` says it is not.
bool boundedValue(const QString& option, const QString& value, QString* error)
{
    QString why;
    if (scheduler::withinBound(value, scheduler::kLongestValue, QStringLiteral("the value"), &why))
        return true;
    *error = QStringLiteral("%1: %2").arg(option, why);
    return false;
}

} // namespace

bool hasAutoSwitch(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.toLower() == QLatin1String("-auto"))
            return true;
    }
    return false;
}

CommandLine parseCommandLine(const QStringList& arguments, const QDateTime& now)
{
    CommandLine command;
    command.autoStart = hasAutoSwitch(arguments);

    std::optional<TaskKind> task;
    QString taskOption;
    std::optional<OutsideEvent> event;
    QString eventOption;
    QString eventValue;
    QString cpuValue, netValue;
    bool status = false, cancel = false;

    for (int i = 1; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (argument.toLower() == QLatin1String("-auto") || isQtFlag(argument))
            continue;
        if (isQtOptionWithValue(argument)) {
            ++i;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            command.action = CommandLine::Action::Help;
            return command;
        }
        if (argument == QLatin1String("--version")) {
            command.action = CommandLine::Action::Version;
            return command;
        }

        // "--in=30m" reads as "--in 30m".
        QString inlineValue;
        bool hasInlineValue = false;
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            const int equals = argument.indexOf(QLatin1Char('='));
            inlineValue = argument.mid(equals + 1);
            hasInlineValue = true;
            argument.truncate(equals);
        }
        auto takeValue = [&](QString* value) {
            if (hasInlineValue) {
                *value = inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size())
                return false;
            *value = arguments.at(++i);
            return true;
        };
        const auto missing = [&](const QString& what) {
            return invalid(QStringLiteral("%1 needs %2").arg(argument, what));
        };

        const std::optional<TaskKind> namedTask = argument.startsWith(QLatin1String("--"))
            ? scheduler::taskFromName(argument.mid(2))
            : std::nullopt;
        if (namedTask) {
            if (task) {
                return invalid(QStringLiteral("only one task can be given, not both %1 and %2")
                                   .arg(taskOption, argument));
            }
            task = namedTask;
            taskOption = argument;
            const bool takesFile
                = *task == scheduler::ExecuteFile || *task == scheduler::PlayAudioFile;
            if (!takesFile) {
                if (hasInlineValue)
                    return invalid(QStringLiteral("%1 takes no value").arg(argument));
                continue;
            }
            QString file;
            if (!takeValue(&file) || file.isEmpty())
                return missing(QStringLiteral("a file"));
            QString error;
            if (!scheduler::withinBound(
                    file, scheduler::kLongestFileName, QStringLiteral("the file name"), &error))
                return invalid(QStringLiteral("%1: %2").arg(argument, error));
            command.run.file = scheduler::resolveTaskFile(*task, file, &error);
            if (command.run.file.isEmpty())
                return invalid(QStringLiteral("%1: %2").arg(argument, error));
            // Made absolute, a name may grow past what the bus takes.
            if (!scheduler::withinBound(command.run.file, scheduler::kLongestFileName,
                    QStringLiteral("the file name"), &error))
                return invalid(QStringLiteral("%1: %2").arg(argument, error));
            if (*task == scheduler::ExecuteFile) {
                // Everything after the program is its own.
                command.run.arguments = arguments.mid(i + 1);
                i = arguments.size();
                if (!scheduler::argumentsWithinBounds(command.run.arguments, &error))
                    return invalid(QStringLiteral("%1: %2").arg(argument, error));
            }
            continue;
        }

        const std::optional<OutsideEvent> namedEvent = argument.startsWith(QLatin1String("--"))
            ? scheduler::eventFromName(argument.mid(2))
            : std::nullopt;
        if (namedEvent) {
            if (event) {
                return invalid(QStringLiteral("only one event can be given, not both %1 and %2")
                                   .arg(eventOption, argument));
            }
            event = namedEvent;
            eventOption = argument;
            if (!takeValue(&eventValue))
                return missing(*event == OutsideEvent::At       ? QStringLiteral("a clock time")
                        : *event == OutsideEvent::WhenExits     ? QStringLiteral("a process number")
                        : *event == OutsideEvent::WhenExitsName ? QStringLiteral("a program name")
                                                                : QStringLiteral("a duration"));
            if (QString why; !boundedValue(argument, eventValue, &why))
                return invalid(why);
            continue;
        }

        if (argument == QLatin1String("--cpu") || argument == QLatin1String("--net")) {
            QString* value = argument == QLatin1String("--cpu") ? &cpuValue : &netValue;
            // The bus refuses a level given twice; so does the command line, rather than
            // guess which one was meant.
            if (!value->isEmpty())
                return invalid(QStringLiteral("%1 can only be given once").arg(argument));
            if (!takeValue(value) || value->isEmpty())
                return missing(QStringLiteral("a load level in percent"));
            if (QString why; !boundedValue(argument, *value, &why))
                return invalid(why);
            continue;
        }
        if (argument == QLatin1String("--preset")) {
            if (!command.preset.isEmpty())
                return invalid(QStringLiteral("--preset can only be given once"));
            if (!takeValue(&command.preset) || command.preset.isEmpty())
                return missing(QStringLiteral("a preset's name"));
            if (QString why; !boundedValue(argument, command.preset, &why))
                return invalid(why);
            continue;
        }
        if (argument == QLatin1String("--hidden") && !hasInlineValue) {
            command.hidden = true;
            continue;
        }
        if (argument == QLatin1String("--replace") && !hasInlineValue) {
            command.replace = true;
            continue;
        }
        if (argument == QLatin1String("--status") && !hasInlineValue) {
            status = true;
            continue;
        }
        if (argument == QLatin1String("--cancel") && !hasInlineValue) {
            cancel = true;
            continue;
        }
        if (argument.startsWith(QLatin1Char('-'))) {
            const QString& option = arguments.at(i);
            return invalid(
                QStringLiteral("unknown option %1")
                    .arg(
                        option.size() <= kLongestShownOption ? option : scheduler::quoted(option)));
        }
        return invalid(QStringLiteral("unexpected argument %1").arg(scheduler::quoted(argument)));
    }

    const bool runGiven = task || event || !cpuValue.isEmpty() || !netValue.isEmpty();
    if (!command.preset.isEmpty() && (runGiven || status || cancel || command.autoStart))
        return invalid(QStringLiteral("--preset is a whole run; it takes no task, event, "
                                      "-auto, --status or --cancel"));
    if (!command.preset.isEmpty()) {
        command.action = CommandLine::Action::Run;
        return command;
    }
    if (status || cancel) {
        const QString option = status ? QStringLiteral("--status") : QStringLiteral("--cancel");
        if ((status && cancel) || runGiven || command.hidden || command.autoStart
            || command.replace)
            return invalid(QStringLiteral("%1 takes no other options").arg(option));
        command.action = status ? CommandLine::Action::Status : CommandLine::Action::Cancel;
        return command;
    }
    if (!runGiven && command.replace)
        return invalid(QStringLiteral("--replace needs the task and the event of the new run"));
    if (!runGiven) {
        command.action = CommandLine::Action::Window;
        return command;
    }
    if (command.autoStart)
        return invalid(QStringLiteral("-auto starts the stored choices; it cannot be combined "
                                      "with a task or an event"));
    if (!task)
        return invalid(QStringLiteral("%1 needs a task: --shutdown, --restart, --sleep, "
                                      "--hibernate, --lock, --logoff, --execute or --play")
                           .arg(event ? eventOption : QStringLiteral("--cpu/--net")));
    if (!event)
        return invalid(QStringLiteral("%1 needs an event: --in DURATION, --at TIME, "
                                      "--when-idle DURATION, --when-away DURATION, "
                                      "--when-exits PID or --when-exits-name NAME")
                           .arg(taskOption));
    if ((!cpuValue.isEmpty() || !netValue.isEmpty()) && *event != OutsideEvent::WhenIdle)
        return invalid(QStringLiteral("--cpu and --net belong to --when-idle"));

    scheduler::RunRequest& run = command.run;
    run.task = *task;
    run.event = *event;
    QString error;
    bool valid = true;
    switch (*event) {
    case OutsideEvent::In:
    case OutsideEvent::WhenIdle:
    case OutsideEvent::WhenAway:
        valid = scheduler::parseDuration(eventValue, &run.seconds, &error);
        break;
    case OutsideEvent::At:
        valid = scheduler::parseClockTime(eventValue, now, &run.time, &run.date, &error);
        break;
    case OutsideEvent::WhenExits:
        valid = scheduler::parseProcessNumber(eventValue, &run.pid, &error);
        break;
    case OutsideEvent::WhenExitsName:
        valid = scheduler::parseProgramName(eventValue, &run.processName, &error);
        break;
    }
    if (!valid)
        return invalid(QStringLiteral("%1: %2").arg(eventOption, error));
    for (const auto& [option, text] : { std::pair { QStringLiteral("--cpu"), cpuValue },
             std::pair { QStringLiteral("--net"), netValue } }) {
        if (text.isEmpty())
            continue;
        int percent = 0;
        if (!scheduler::parsePercent(text, &percent, &error))
            return invalid(QStringLiteral("%1: %2").arg(option, error));
        (option == QLatin1String("--cpu") ? run.cpuPercent : run.netPercent) = percent;
    }
    command.action = CommandLine::Action::Run;
    return command;
}

// The help speaks of the shell of the system it was built for. The command line's rules build on
// Qt Core alone (the fuzz harness builds them without the platform), so the compiler chooses.
QString usageText()
{
    return QStringLiteral(
        "Usage: vesperon [OPTION]... [TASK EVENT]\n"
        "Performs a task when a countdown ends, a clock time comes, the machine stays idle or a\n"
        "program ends.\n"
        "\n"
        "Without options the window opens, or the running Vesperon comes to the front.\n"
        "\n"
        "Tasks (one):\n"
        "  --shutdown               shut the computer down\n"
        "  --restart                restart the computer\n"
        "  --sleep                  suspend to memory\n"
        "  --hibernate              suspend to disk\n"
        "  --lock                   lock the session\n"
        "  --logoff                 log off\n"
        "  --execute FILE [ARG]...  open FILE, or start it with the arguments that follow\n"
        "                           (everything after FILE belongs to it)\n"
        "  --play FILE              play the sound file FILE\n"
        "\n"
        "Events (one):\n"
        "  --in DURATION            after DURATION: 90, 90s, 45m, 1h30m, 2d or 01:30:00,\n"
        "                           at most a year\n"
        "  --at TIME                when the clock shows HH:MM[:SS] (the next time it does),\n"
        "                           or \"YYYY-MM-DD HH:MM[:SS]\", at most a year ahead\n"
        "  --when-idle DURATION     once the machine stayed idle for DURATION\n"
        "    --cpu PERCENT          idle means processor load below PERCENT\n"
        "    --net PERCENT          idle means network load below PERCENT of the bandwidth\n"
        "                           (with neither, both loads count at the window's levels)\n"
        "  --when-away DURATION     once nobody used the keys or the pointer for DURATION\n"
        "  --when-exits PID         one minute after the process PID has ended\n"
        "  --when-exits-name NAME   one minute after every program of yours named NAME\n"
        "                           has ended\n"
        "\n"
        "Saved choices:\n"
        "  --preset NAME            start the preset NAME, saved in the window\n"
        "\n"
        "Other options:\n"
        "  --replace                the run given takes the place of the one that is on\n"
        "                           (refused while the window is locked)\n"
        "  --hidden                 start in the tray (minimized where there is none)\n"
        "  --status                 print the running Vesperon's state, task, event,\n"
        "                           remaining seconds and deadline, one per line\n"
        "  --cancel                 stop the running Vesperon's run\n"
        "  -auto                    start the window's stored choices at once\n"
        "  -h, --help               print this help\n"
        "  --version                print the version\n"
        "\n"
        "A second vesperon hands its options to the one already running for the user.\n"
#if !defined(Q_OS_WIN)
        "With neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR set (as under cron), the\n"
        "user's bus socket /run/user/UID/bus is the session bus when it is there and the\n"
        "user's.\n"
#endif
        "\n"
        "Exit status: 0 done (or a run is on, for --status); 1 no run is on; 2 bad input or\n"
        "refused; 3 refused because the window is locked; 4 no Vesperon is running; 5 the\n"
        "session bus name is held by another user's program, which was told nothing.\n"
#if defined(Q_OS_WIN)
        // A program of the Windows subsystem: cmd.exe does not wait for it by itself.
        "In cmd.exe, \"start /wait vesperon ...\" waits for the answer and sets ERRORLEVEL.\n"
#endif
        "\n"
        "Examples:\n"
        "  vesperon --in 30m --shutdown\n"
        "  vesperon --at 23:15 --hibernate --hidden\n"
#if defined(Q_OS_WIN)
        "  vesperon --at \"2027-01-01 00:00\" --play \"%USERPROFILE%\\Music\\fanfare.ogg\"\n"
        "  vesperon --when-idle 10m --cpu 15 --sleep\n"
        "  vesperon --in 2h --execute backup.bat /quiet\n"
        "  start /wait vesperon --status\n"
        "  vesperon --cancel\n");
#else
        "  vesperon --at \"2027-01-01 00:00\" --play ~/fanfare.ogg\n"
        "  vesperon --when-idle 10m --cpu 15 --sleep\n"
        "  vesperon --in 2h --execute backup.sh --quiet\n"
        "  vesperon --when-exits-name ffmpeg --sleep\n"
        "  vesperon --status; vesperon --cancel\n"
        "\n"
        "The manual page explains everything: man vesperon\n");
#endif
}
