// Processor times and the interface table of Windows, for the load meters.
#pragma once

#include "platform/platform.h"

namespace platform::windows {

// Both look their system functions up at run time and read zeros or nothing without them; they
// live for the whole process.
ProcessorTimesReader* processorTimesReader();
InterfaceTableReader* interfaceTableReader();

} // namespace platform::windows
