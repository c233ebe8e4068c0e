// The platform's answers to the settings store's questions about files and folders.
#pragma once

#include "settings/settingsfiles.h"

namespace platform {

// The functions of this layer that the store needs, for setSettingsFiles().
SettingsFiles settingsAnswers();

} // namespace platform
