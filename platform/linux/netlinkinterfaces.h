// The interface list with hardware addresses and octet counters, from one netlink link dump.
#pragma once

#include "platform/platform.h"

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

class NetlinkInterfaceTable : public InterfaceTableReader {
public:
    NetlinkInterfaceTable();
    ~NetlinkInterfaceTable() override;

    NetlinkInterfaceTable(const NetlinkInterfaceTable&) = delete;
    NetlinkInterfaceTable& operator=(const NetlinkInterfaceTable&) = delete;

    bool read(QVector<InterfaceCounters>& rows) override;

private:
    void closeSocket();

    int fd = -1;
    quint32 sequence = 0;
    std::vector<char> buffer;
};

} // namespace platform::linuxbackend
