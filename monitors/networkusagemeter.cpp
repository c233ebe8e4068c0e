// The network meter: one row per hardware address, 32-bit sums that wrap, and a removed
// interface taken for what it is rather than for traffic.
#include "monitors/networkusagemeter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace monitors {

bool AddressKey::operator==(const AddressKey& other) const
{
    return length == other.length && std::memcmp(text, other.text, length) == 0;
}

bool AddressKey::operator<(const AddressKey& other) const
{
    const int common = std::memcmp(text, other.text, qMin(length, other.length));
    return common != 0 ? common < 0 : length < other.length;
}

AddressKey addressKey(const quint8* address, int length)
{
    AddressKey key;
    if (length <= 0) {
        std::memcpy(key.text, "none", 4);
        key.length = 4;
        return key;
    }
    for (int i = 0; i < qMin(length, 8); ++i) {
        const int byte = address[i];
        if (byte >= 100)
            key.text[key.length++] = char('0' + byte / 100);
        if (byte >= 10)
            key.text[key.length++] = char('0' + byte / 10 % 10);
        key.text[key.length++] = char('0' + byte % 10);
    }
    return key;
}

} // namespace monitors

NetworkUsageMeter::NetworkUsageMeter(
    platform::InterfaceTableReader* reader, const platform::Clock* clock)
    : reader(reader)
    , clock(clock)
{
}

void NetworkUsageMeter::sample()
{
    // Without a list the meter reads 0, which counts as quiet.
    lastKnown = reader == nullptr;
    if (!reader)
        return;
    // A failed read keeps the last counts to show, but they say nothing of now.
    if (!reader->read(rows))
        return;
    // No interfaces at all: nothing to count, and nothing unseen unless there were some.
    if (rows.isEmpty()) {
        lastKnown = counted.empty() && reader->linkChanges() == linkChanges;
        return;
    }

    keyed.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const platform::InterfaceCounters& row = rows[i];
        keyed.push_back({ monitors::addressKey(row.address, row.addressLength), i });
    }
    // Equal keys end up side by side in table order; the last row of each run is counted.
    std::sort(keyed.begin(), keyed.end(), [](const KeyedRow& a, const KeyedRow& b) {
        return a.key < b.key || (a.key == b.key && a.row < b.row);
    });

    quint32 sumIn = 0;
    quint32 sumOut = 0;
    nowCounted.clear();
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (i + 1 < keyed.size() && keyed[i + 1].key == keyed[i].key)
            continue;
        const platform::InterfaceCounters& row = rows[keyed[i].row];
        sumIn += row.received;
        sumOut += row.sent;
        nowCounted.push_back({ row.identity, row.received, row.sent });
    }
    std::sort(nowCounted.begin(), nowCounted.end(),
        [](const Counted& a, const Counted& b) { return a.identity < b.identity; });

    const qint64 now = clock ? clock->elapsedMs() : sampledAt + 100;
    const bool first = counted.empty();
    interval = qMax<qint64>(1, now - sampledAt);
    sampledAt = now;

    // A sum can fall because a counter wrapped or because an interface is no longer counted
    // (unplugged, gone down, or hidden behind a later row with its key). Only the first is
    // traffic; the second would read as nearly 2^32 octets and restart an idle run. A wrap
    // leaves the counted interfaces as they were, so a change of them tells the two apart; then
    // only the interfaces counted both times are compared, one by one. An interface that came
    // and went in between is in neither list; the reader's count of changes tells of it.
    const quint64 changes = reader->linkChanges();
    const bool sameInterfaces = changes == linkChanges && nowCounted.size() == counted.size()
        && std::equal(nowCounted.begin(), nowCounted.end(), counted.begin(),
            [](const Counted& a, const Counted& b) { return a.identity == b.identity; });
    linkChanges = changes;
    const quint32 oldIn = totalIn;
    const quint32 oldOut = totalOut;
    totalIn = sumIn;
    totalOut = sumOut;

    if (!sameInterfaces && !first) {
        quint32 in = 0;
        quint32 out = 0;
        auto before = counted.cbegin();
        for (const Counted& now : nowCounted) {
            while (before != counted.cend() && before->identity < now.identity)
                ++before;
            if (before != counted.cend() && before->identity == now.identity) {
                in += now.received - before->received;
                out += now.sent - before->sent;
            }
        }
        bytesIn = in;
        bytesOut = out;
        counted.swap(nowCounted);
        return;
    }
    counted.swap(nowCounted);
    // Before the first sums there is nothing to measure against.
    if (oldIn != 0)
        bytesIn = totalIn - oldIn;
    if (oldOut != 0)
        bytesOut = totalOut - oldOut;
    // The first sums have nothing to compare with and read as no traffic, as quiet.
    lastKnown = true;
}

double NetworkUsageMeter::megabitsPerSecond() const
{
    return double(traffic()) * 8.0 / 1048576.0 * 1000.0 / double(interval);
}

quint32 NetworkUsageMeter::traffic() const
{
    return bytesIn + bytesOut;
}

int NetworkUsageMeter::usage(float megabytesPerSecond) const
{
    // Summed in 64 bits: two large counts must not wrap into a small one.
    const quint64 octets = quint64(bytesIn) + bytesOut;
    const double bytesPerSecond = double(megabytesPerSecond) * 1048576.0;
    const qint64 divisor = bytesPerSecond >= double(std::numeric_limits<qint32>::max())
        ? std::numeric_limits<qint32>::max()
        : qint64(qint32(bytesPerSecond > 0 ? bytesPerSecond : 0));
    // A bandwidth too small to count in bytes is filled by any traffic at all.
    if (divisor <= 0)
        return octets > 0 ? 100 : 0;
    // Percent of what the bandwidth carries in the interval: at 100 ms, octets * 1000 / divisor.
    return int(qMin<quint64>(octets * 100000 / (quint64(divisor) * quint64(interval)), 100));
}
