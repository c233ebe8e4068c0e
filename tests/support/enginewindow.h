// A window over an engine of its own, built and gone in the program's order: the engine before
// the window, and after it.
#pragma once

#include "scheduler/runengine.h"
#include "ui/maindialog.h"

#include <memory>

namespace testsupport {

struct EngineHolder {
    std::unique_ptr<RunEngine> ownEngine = std::make_unique<RunEngine>();
};

class EngineWindow : private EngineHolder, public MainDialog {
public:
    explicit EngineWindow(Qt::WindowFlags flags = Qt::WindowFlags(), bool unattended = false)
        : MainDialog(*ownEngine, flags, unattended)
    {
    }
};

} // namespace testsupport
