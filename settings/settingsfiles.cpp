// The file system's answers the settings store works with.
#include "settings/settingsfiles.h"

#include <QtGlobal>

namespace {

SettingsFiles& current()
{
    static SettingsFiles answers;
    return answers;
}

} // namespace

const SettingsFiles& settingsFiles()
{
    const SettingsFiles& answers = current();
    if (!answers.executablePath || !answers.userConfigRoot || !answers.userRuntimeFolder
        || !answers.isWritablePath || !answers.isSystemFolder || !answers.isOwnedByUser
        || !answers.markBeingWritten || !answers.isBeingWritten)
        qFatal("The settings store was used before the file system's answers were set");
    return answers;
}

void setSettingsFiles(const SettingsFiles& answers)
{
    current() = answers;
}
