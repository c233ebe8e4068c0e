// Which window system the program talks to: the session's kind and the platform plugin chosen
// for it before the application object exists.
#pragma once

#include <QString>

// The environment variables that decide how a graphical session is reached.
struct DisplayEnvironment {
    QString qpaPlatform; // QT_QPA_PLATFORM: the user's own choice of plugin, if any
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString sessionType; // XDG_SESSION_TYPE
    QString x11Display; // DISPLAY: in a Wayland session, set when XWayland serves X clients

    static DisplayEnvironment fromProcess();
};

// True when the desktop is a Wayland compositor, whichever plugin the program itself runs on:
// then the screen can be read only through the desktop's portal.
bool isWaylandSession(const DisplayEnvironment& environment);

// The platform plugin list to hand to Qt; empty leaves Qt's own choice. In a Wayland session
// the program prefers X11 through XWayland, where a window may place itself, stay on top and be
// dragged as on any X11 desktop, and falls back to native Wayland when XWayland does not answer.
// A plugin the user chose is never overridden.
QString choosePlatformPlugin(const DisplayEnvironment& environment);

// Applies choosePlatformPlugin() to this process before QApplication is built, and takes the
// choice out of the environment again once the plugin is loaded, so that programs started by a
// task inherit the user's environment unchanged.
void applyPlatformPluginChoice();
