// The interface list with hardware addresses and octet counters, from the kernel over netlink.
#pragma once

#include "platform/platform.h"

#include <unordered_map>
#include <vector>

namespace platform::linuxbackend {

enum class LinkDumpPart {
    More, // the dump goes on in the next datagram
    Done,
    Failed, // an error reply, a message that does not fit, or a dump the kernel marked inconsistent
};

// Appends the links of one received datagram of the dump with sequence number `sequence` to
// `rows`. Messages of other sequence numbers (answers to an earlier, abandoned request) are
// skipped. An all-zero address (loopback, most tunnels) counts as no address.
LinkDumpPart parseLinkDump(
    const void* data, qsizetype length, quint32 sequence, QVector<InterfaceCounters>& rows);

// The same for a statistics dump (RTM_GETSTATS): identity and counters, no address.
LinkDumpPart parseStatsDump(
    const void* data, qsizetype length, quint32 sequence, QVector<InterfaceCounters>& rows);

class NetlinkInterfaceTable : public InterfaceTableReader {
public:
    NetlinkInterfaceTable();
    ~NetlinkInterfaceTable() override;

    NetlinkInterfaceTable(const NetlinkInterfaceTable&) = delete;
    NetlinkInterfaceTable& operator=(const NetlinkInterfaceTable&) = delete;

    bool read(QVector<InterfaceCounters>& rows) override;
    quint64 linkChanges() const override { return changeCount; }

private:
    struct Address {
        quint8 bytes[8];
        quint8 length;
    };

    bool openSockets();
    void closeSockets();
    // Sends one request and reads its answer into `rows` with `parse`.
    bool ask(int type, int index, bool dump, QVector<InterfaceCounters>& rows,
        LinkDumpPart (*parse)(const void*, qsizetype, quint32, QVector<InterfaceCounters>&));
    bool reloadAddresses();
    // Applies the link changes the kernel announced since the last call; false when some were
    // lost (the announcements overflowed the socket), so that the addresses must be reloaded.
    bool followChanges();
    void remember(const InterfaceCounters& link);

    int fd = -1;
    // Subscribed to the kernel's link announcements; read only when a sample is taken.
    int changes = -1;
    quint32 sequence = 0;
    std::vector<char> buffer;
    bool addressesKnown = false;
    quint64 changeCount = 0;
    std::unordered_map<quint64, Address> addresses;
    QVector<InterfaceCounters> links;
};

} // namespace platform::linuxbackend
