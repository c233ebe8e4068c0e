// Every test that makes a settings store gets the platform's answers about its files, as the
// program does before main().
#include "platform/settingsanswers.h"

namespace {

const bool installed = [] {
    setSettingsFiles(platform::settingsAnswers());
    return true;
}();

} // namespace
