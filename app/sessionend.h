// Saving when the session ends around the program rather than by its own Quit.
#pragma once

class MainDialog;

// From now on, until stopWatchingSessionEnd(), `window` saves when the session manager asks
// (Windows' WM_QUERYENDSESSION, X11 session management), ends saved on SIGTERM, SIGINT and
// SIGHUP (a logout, a shutdown, a closed terminal), and saves when the display connection is
// lost and Qt ends the process. Needs the application object.
void watchSessionEnd(MainDialog& window);
// Catches those signals from now on (needs the application object), so that one that comes
// while the program is still starting is not lost; watchSessionEnd() does this too.
void catchTerminationSignals();
void stopWatchingSessionEnd();
