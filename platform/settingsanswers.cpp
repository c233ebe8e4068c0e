// The platform's answers to the settings store's questions about files and folders.
#include "platform/settingsanswers.h"

#include "platform/platform.h"

namespace platform {

SettingsFiles settingsAnswers()
{
    SettingsFiles answers;
    answers.executablePath = executablePath;
    answers.userConfigRoot = userConfigRoot;
    answers.userRuntimeFolder = userRuntimeFolder;
    answers.isWritablePath = isWritablePath;
    answers.isSystemFolder = isSystemFolder;
    answers.isOwnedByUser = isOwnedByUser;
    answers.markBeingWritten = markBeingWritten;
    answers.isBeingWritten = isBeingWritten;
    return answers;
}

} // namespace platform
