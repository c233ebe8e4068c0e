// What must exist before main(): the settings, loaded from the file, and the choice of the
// platform plugin, which QApplication reads when main() builds it.
#include "app/resources.h"
#include "platform/displaysession.h"
#include "platform/settingsanswers.h"
#include "settings/settingsstore.h"

namespace {

struct PreMain {
    PreMain()
    {
        initResources();
        setSettingsFiles(platform::settingsAnswers());
        globalSettings = new SettingsStore;
        applyPlatformPluginChoice();
    }
};

const PreMain preMain;

} // namespace
