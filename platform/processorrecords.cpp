// The records of the older Windows processor query.
#include "platform/processorrecords.h"

#include <QtEndian>

namespace platform {

ProcessorTimes averageProcessorRecords(const unsigned char* data, quint32 length)
{
    const quint32 count = length / processorRecordSize;
    ProcessorTimes sum;
    if (count == 0 || !data)
        return sum;
    for (quint32 i = 0; i < count; ++i) {
        const unsigned char* record = data + i * processorRecordSize;
        sum.idle += qFromLittleEndian<qint64>(record);
        sum.kernel += qFromLittleEndian<qint64>(record + 8);
        sum.user += qFromLittleEndian<qint64>(record + 16);
    }
    sum.idle /= qint64(count);
    sum.kernel /= qint64(count);
    sum.user /= qint64(count);
    return sum;
}

} // namespace platform
