// Pieces of the start-up sequence that do not need the whole program.
#pragma once

#include <QStringList>

class QSplashScreen;

// True when any argument, the program path included, is "-auto" in any letter case.
bool hasAutoSwitch(const QStringList& arguments);

// Shows `message` on the splash screen and pauses, whether or not the splash is visible, so a
// start takes the same time either way.
void showSplashMessage(QSplashScreen& splash, const char* message, int pauseMs = 200);
