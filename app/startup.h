// Pieces of the start-up sequence that do not need the whole program.
#pragma once

#include "app/commandline.h"

#include <QStringList>

#include "platform/platform.h"

class QSplashScreen;
class SettingsStore;
class Update;

// "--preset NAME": the run the preset in `store` holds, as if given on the command line; a
// name the store does not know, or a preset that no longer makes a run, is refused.
void takePreset(CommandLine& command, const SettingsStore& store, const QDateTime& now);

// Between begin and end (around building the application object), a failure to open any display
// is reported in plain words and ends the process with status 1 at once, instead of Qt's abort;
// nothing has been saved by then, so the settings file stays as it was.
void beginNoDisplayGuard();
void endNoDisplayGuard();

// Shows `message` on the splash screen and pauses, whether or not the splash is visible, so a
// start takes the same time either way.
void showSplashMessage(QSplashScreen& splash, const char* message, int pauseMs = 200);

// On a first start, asks for the language and the automatic update check before any other
// window is shown; the splash screen stays hidden from then on. False when the dialog was
// closed without an answer (a run came from outside meanwhile): nothing is stored, and the
// questions come again at the next start.
bool runFirstStart(QSplashScreen& splash, int pauseMs = 200);

// With "auto_update" on, says so on the splash screen and starts the silent check, which
// answers later through the event loop; a build without an update server does neither, and
// nor does a start before the first-start dialog's update question was ever answered.
void checkForUpdatesAtStart(QSplashScreen& splash, Update& updater, int pauseMs = 200);

// Saves the settings while a notice can still reach the desktop: a save that fails is told there
// (and on standard error), and the status line of the next start tells it again.
void saveSettingsAndTell();

// Writes the settings (the store is gone afterwards) and only then asks for the session end a
// performed task chose. A refusal is told in the user's language, through the desktop's notices
// and a box, since the window is gone by then. False when the system refused.
bool endSessionAfterSaving(platform::SessionEnd what, bool force);
