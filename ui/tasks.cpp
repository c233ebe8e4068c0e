// The screenshot the window takes right before each task.
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "ui/screenshot.h"
#include "ui_maindialog.h"

#include <QDir>

void MainDialog::takeScreenshot()
{
    if (!globalSettings->getBool(keys::makeScreenshot))
        return;
    const QString folder = screenshotFolder(globalSettings->appDir);
    const QString file = screenshotPath(folder, platform::services().clock->now());
    // Best effort: a picture that cannot be written must not keep the task from running.
    (void)saveDesktopScreenshot(file);
}
