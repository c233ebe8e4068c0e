// What must exist before main(): the settings, loaded from the file.
#include "app/resources.h"
#include "app/settingsstore.h"

namespace {

struct PreMain {
    PreMain()
    {
        initResources();
        globalSettings = new SettingsStore;
    }
};

const PreMain preMain;

} // namespace
