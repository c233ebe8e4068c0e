// The command line: what the user asked for, read before anything else is built, so that help,
// version and mistakes never need a display.
#pragma once

#include "scheduler/runrequest.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action {
        // Show the window (or bring the running one to the front).
        Window,
        // Start the run given on the command line.
        Run,
        Help,
        Version,
        Status,
        Cancel,
        // Refused: `error` holds the one line that says why.
        Invalid,
    };
    Action action = Action::Window;
    // "-auto": start the stored form at once.
    bool autoStart = false;
    // Start in the tray, or minimised where there is none.
    bool hidden = false;
    // "--replace": the run takes the place of the one that is on.
    bool replace = false;
    scheduler::RunRequest run;
    // "--preset NAME": the run is the preset's, looked up in the settings before anything else.
    QString preset;
    QString error;
};

// True when any argument, the program path included, is "-auto" in any letter case.
bool hasAutoSwitch(const QStringList& arguments);

// Reads the program's arguments, the program path first. Qt's own options ("-platform xcb",
// "-style" and the like) are passed over; QApplication reads them later. `now` is the moment
// clock times and dates are checked against.
CommandLine parseCommandLine(const QStringList& arguments, const QDateTime& now);

// The text of --help.
QString usageText();
