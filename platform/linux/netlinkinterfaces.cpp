// Asks the kernel for all links at once (RTM_GETLINK dump) and reads address and counters from
// each answer: one request and a few datagrams per sample, whatever the number of interfaces.
#include "platform/linux/netlinkinterfaces.h"

#include <cerrno>
#include <cstring>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform::linuxbackend {

namespace {

// The kernel fills a dump datagram up to 32 KiB when the reader offers that much room.
constexpr size_t datagramSize = 32768;

quint64 readU64(const unsigned char* p)
{
    quint64 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

quint32 readU32(const unsigned char* p)
{
    quint32 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

InterfaceCounters parseLink(const nlmsghdr* header)
{
    InterfaceCounters row;
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    row.identity = quint32(info->ifi_index);
    bool have64 = false;
    int remaining = int(IFLA_PAYLOAD(header));
    for (const rtattr* attr = IFLA_RTA(info); RTA_OK(attr, remaining);
         attr = RTA_NEXT(attr, remaining)) {
        const auto* payload = static_cast<const unsigned char*>(RTA_DATA(attr));
        const size_t size = RTA_PAYLOAD(attr);
        switch (attr->rta_type) {
        case IFLA_ADDRESS: {
            const size_t length = size < sizeof row.address ? size : sizeof row.address;
            bool anySet = false;
            for (size_t i = 0; i < size; ++i)
                anySet = anySet || payload[i] != 0;
            if (anySet) {
                std::memcpy(row.address, payload, length);
                row.addressLength = quint8(length);
            }
            break;
        }
        case IFLA_STATS64:
            // rx_packets, tx_packets, rx_bytes, tx_bytes, ...: 64-bit counters, of which the
            // meter keeps the low 32 bits like every other counter it sums.
            if (size >= 4 * sizeof(quint64)) {
                row.received = quint32(readU64(payload + 2 * sizeof(quint64)));
                row.sent = quint32(readU64(payload + 3 * sizeof(quint64)));
                have64 = true;
            }
            break;
        case IFLA_STATS:
            if (!have64 && size >= 4 * sizeof(quint32)) {
                row.received = readU32(payload + 2 * sizeof(quint32));
                row.sent = readU32(payload + 3 * sizeof(quint32));
            }
            break;
        default:
            break;
        }
    }
    return row;
}

} // namespace

LinkDumpPart parseLinkDump(
    const void* data, qsizetype length, quint32 sequence, QVector<InterfaceCounters>& rows)
{
    int remaining = int(length);
    for (auto* header = static_cast<const nlmsghdr*>(data); NLMSG_OK(header, remaining);
         header = NLMSG_NEXT(header, remaining)) {
        if (header->nlmsg_seq != sequence)
            continue;
        // Links came or went while the kernel was answering; the list may hold one twice or
        // miss one, and a sum over it would be wrong.
        if (header->nlmsg_flags & NLM_F_DUMP_INTR)
            return LinkDumpPart::Failed;
        switch (header->nlmsg_type) {
        case NLMSG_DONE:
            return LinkDumpPart::Done;
        case NLMSG_ERROR:
            return LinkDumpPart::Failed;
        case RTM_NEWLINK:
            if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
                return LinkDumpPart::Failed;
            rows.append(parseLink(header));
            break;
        default:
            break;
        }
    }
    return LinkDumpPart::More;
}

NetlinkInterfaceTable::NetlinkInterfaceTable()
    : buffer(datagramSize)
{
}

NetlinkInterfaceTable::~NetlinkInterfaceTable()
{
    closeSocket();
}

void NetlinkInterfaceTable::closeSocket()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool NetlinkInterfaceTable::read(QVector<InterfaceCounters>& rows)
{
    rows.clear();
    if (fd < 0) {
        fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (fd < 0)
            return false;
        // The kernel answers at once; the limit only keeps a lost answer from freezing the
        // window.
        timeval timeout { 0, 200000 };
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }

    struct {
        nlmsghdr header;
        ifinfomsg info;
    } request {};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++sequence;
    request.info.ifi_family = AF_UNSPEC;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(
            fd, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel)
        < 0) {
        closeSocket();
        return false;
    }

    for (;;) {
        const ssize_t length = ::recv(fd, buffer.data(), buffer.size(), MSG_TRUNC);
        if (length < 0 && errno == EINTR)
            continue;
        // A failure or a datagram larger than the buffer leaves the socket in an unknown
        // state; a fresh one starts clean next time.
        if (length <= 0 || size_t(length) > buffer.size()) {
            closeSocket();
            return false;
        }
        switch (parseLinkDump(buffer.data(), length, sequence, rows)) {
        case LinkDumpPart::More:
            break;
        case LinkDumpPart::Done:
            return true;
        case LinkDumpPart::Failed:
            // The rest of this dump would be read as stale answers and skipped.
            closeSocket();
            return false;
        }
    }
}

} // namespace platform::linuxbackend
