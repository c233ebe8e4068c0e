// The network traffic of the machine between two samples, and its share of a bandwidth.
#pragma once

#include "platform/platform.h"

#include <vector>

namespace monitors {

// An interface's hardware address as the decimal text of its bytes, joined without separators
// ("none" without an address). Different addresses can give the same text; such interfaces are
// counted as one.
struct AddressKey {
    char text[3 * 8] = {};
    quint8 length = 0;

    bool operator==(const AddressKey& other) const;
    bool operator<(const AddressKey& other) const;
};

AddressKey addressKey(const quint8* address, int length);

} // namespace monitors

class NetworkUsageMeter {
public:
    // A null reader leaves the meter inert: it answers 0. Without a clock the samples are taken
    // to be 100 ms apart. Neither is owned; both must outlive the meter.
    explicit NetworkUsageMeter(
        platform::InterfaceTableReader* reader, const platform::Clock* clock = nullptr);

    NetworkUsageMeter(const NetworkUsageMeter&) = delete;
    NetworkUsageMeter& operator=(const NetworkUsageMeter&) = delete;

    // Reads the interface list and counts the octets received and sent since the last sample.
    // After the first list it allocates nothing unless the machine gains interfaces.
    void sample();
    // Octets received plus sent between the last two samples, modulo 2^32.
    quint32 traffic() const;
    // Whether that traffic is all there was: false after a failed read and when interfaces came
    // or went in between, since what a vanished interface carried cannot be seen. The traffic
    // of the interfaces counted both times is still in traffic().
    bool known() const { return lastKnown; }
    // Milliseconds between the last two samples.
    qint64 intervalMs() const { return interval; }
    // The traffic as megabits (of 1,048,576 bits) per second.
    double megabitsPerSecond() const;
    // That traffic as a share 0..100 of `megabytesPerSecond`.
    int usage(float megabytesPerSecond) const;

private:
    struct KeyedRow {
        monitors::AddressKey key;
        int row;
    };

    struct Counted {
        quint64 identity;
        quint32 received;
        quint32 sent;
    };

    platform::InterfaceTableReader* reader;
    const platform::Clock* clock;
    qint64 sampledAt = 0;
    qint64 interval = 100;
    bool lastKnown = false;
    quint64 linkChanges = 0;

    quint32 bytesIn = 0;
    quint32 bytesOut = 0;
    quint32 totalIn = 0;
    quint32 totalOut = 0;

    // Kept from sample to sample so that their storage is reused.
    QVector<platform::InterfaceCounters> rows;
    std::vector<KeyedRow> keyed;
    // The interfaces whose counters made up the last sums, and those of this sample; sorted by
    // identity.
    std::vector<Counted> counted;
    std::vector<Counted> nowCounted;
};
