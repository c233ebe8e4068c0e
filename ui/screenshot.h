// A picture of the whole desktop, taken before each task.
#pragma once

#include <QDateTime>
#include <QString>

// The folder pictures go to: "Screenshots" beside the program when it may write there, else
// "Vesperon" in the user's pictures folder. `appDir` ends with "/".
QString screenshotFolder(const QString& appDir);

// The picture's file name for `when`: one per minute, so a second task within the same minute
// replaces the first picture.
QString screenshotFileName(const QDateTime& when);

// How long a task waits for the desktop portal's picture at most.
constexpr int kPortalScreenshotTimeoutMs = 10000;

// Grabs every screen into one picture of the virtual desktop and writes it as PNG, creating the
// folder as needed. In a Wayland session, where a program cannot read the screen, the picture
// comes from the desktop portal instead, waiting at most `portalTimeoutMs`. Best effort; true
// when the file was written.
bool saveDesktopScreenshot(
    const QString& filePath, int portalTimeoutMs = kPortalScreenshotTimeoutMs);
