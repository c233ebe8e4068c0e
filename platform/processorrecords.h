// The records of the older Windows processor query, read without the system so that they can
// be tested anywhere.
#pragma once

#include "platform/platform.h"

namespace platform {

// Size of one per-processor record of the older Windows query: idle, kernel and user time as
// little-endian signed 64-bit counts, then 24 bytes not read here.
constexpr quint32 processorRecordSize = 48;

// The per-processor mean of the whole records in `data` (truncating), zero times without one.
// Being the totals divided by the processor count, it gives the same load as the totals.
ProcessorTimes averageProcessorRecords(const unsigned char* data, quint32 length);

} // namespace platform
