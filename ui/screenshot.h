// A picture of the whole desktop, taken before each task.
#pragma once

#include <QDateTime>
#include <QString>

// The folder pictures go to: "Screenshots" beside the program when it may write there, else
// "Vesperon" in the user's pictures folder. `appDir` ends with "/".
QString screenshotFolder(const QString& appDir);

// The picture's file name for `when`, to the second.
QString screenshotFileName(const QDateTime& when);

// Where the picture for `when` goes in `folder`: its name, or the first of "…-2.png", "…-3.png"
// and so on that is still free, so an earlier picture is never overwritten.
QString screenshotPath(const QString& folder, const QDateTime& when);

// How long a task waits for the desktop portal's picture at most.
constexpr int kPortalScreenshotTimeoutMs = 10000;

// Grabs every screen into one picture of the virtual desktop and writes it as PNG, creating the
// folder as needed. In a Wayland session, where a program cannot read the screen, the picture
// comes from the desktop portal instead, waiting at most `portalTimeoutMs`. Best effort; true
// when the file was written.
bool saveDesktopScreenshot(
    const QString& filePath, int portalTimeoutMs = kPortalScreenshotTimeoutMs);
