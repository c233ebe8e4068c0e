// The counters come from the kernel's statistics dump (RTM_GETSTATS, a few hundred bytes a link);
// the hardware addresses, which the full link dump carries among some two kilobytes a link, are
// kept from one full dump and the kernel's announcements of link changes after it. So a sample
// with ten thousand interfaces costs a few milliseconds instead of a hundred.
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

// Walks the messages of one datagram that answer `sequence`; `take` reads each answer message.
template <typename Take>
LinkDumpPart walkDump(
    const void* data, qsizetype length, quint32 sequence, int answerType, Take take)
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
        if (header->nlmsg_type == NLMSG_DONE)
            return LinkDumpPart::Done;
        if (header->nlmsg_type == NLMSG_ERROR)
            return LinkDumpPart::Failed;
        if (header->nlmsg_type == answerType && !take(header))
            return LinkDumpPart::Failed;
    }
    return LinkDumpPart::More;
}

} // namespace

LinkDumpPart parseStatsDump(
    const void* data, qsizetype length, quint32 sequence, QVector<InterfaceCounters>& rows)
{
    return walkDump(data, length, sequence, RTM_NEWSTATS, [&rows](const nlmsghdr* header) {
        if (header->nlmsg_len < NLMSG_LENGTH(sizeof(if_stats_msg)))
            return false;
        const auto* info = static_cast<const if_stats_msg*>(NLMSG_DATA(header));
        InterfaceCounters row;
        row.identity = quint32(info->ifindex);
        int remaining = int(header->nlmsg_len - NLMSG_LENGTH(sizeof(if_stats_msg)));
        for (auto* attr = reinterpret_cast<const rtattr*>(
                 static_cast<const char*>(NLMSG_DATA(header)) + NLMSG_ALIGN(sizeof(if_stats_msg)));
             RTA_OK(attr, remaining); attr = RTA_NEXT(attr, remaining)) {
            const auto* payload = static_cast<const unsigned char*>(RTA_DATA(attr));
            if (attr->rta_type == IFLA_STATS_LINK_64 && RTA_PAYLOAD(attr) >= 4 * sizeof(quint64)) {
                row.received = quint32(readU64(payload + 2 * sizeof(quint64)));
                row.sent = quint32(readU64(payload + 3 * sizeof(quint64)));
            }
        }
        rows.append(row);
        return true;
    });
}

LinkDumpPart parseLinkDump(
    const void* data, qsizetype length, quint32 sequence, QVector<InterfaceCounters>& rows)
{
    return walkDump(data, length, sequence, RTM_NEWLINK, [&rows](const nlmsghdr* header) {
        if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
            return false;
        rows.append(parseLink(header));
        return true;
    });
}

namespace {

// More new interfaces than this in one sample are read with one full dump rather than one by one.
constexpr qsizetype lookUpLimit = 64;

} // namespace

NetlinkInterfaceTable::NetlinkInterfaceTable()
    : buffer(datagramSize)
{
}

NetlinkInterfaceTable::~NetlinkInterfaceTable()
{
    closeSockets();
    if (changes >= 0)
        ::close(changes);
}

void NetlinkInterfaceTable::closeSockets()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool NetlinkInterfaceTable::openSockets()
{
    if (changes < 0) {
        // Without the announcements the addresses cannot be kept; each sample then reads them
        // all again, which is slower but not wrong.
        changes = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
        if (changes >= 0) {
            sockaddr_nl local {};
            local.nl_family = AF_NETLINK;
            local.nl_groups = RTMGRP_LINK;
            if (::bind(changes, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0) {
                ::close(changes);
                changes = -1;
            }
        }
        addressesKnown = false;
    }
    if (fd < 0) {
        fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (fd < 0)
            return false;
        // The kernel answers at once; the limit only keeps a lost answer from freezing the
        // window.
        timeval timeout { 0, 200000 };
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    return true;
}

bool NetlinkInterfaceTable::ask(int type, int index, bool dump, QVector<InterfaceCounters>& rows,
    LinkDumpPart (*parse)(const void*, qsizetype, quint32, QVector<InterfaceCounters>&))
{
    struct {
        nlmsghdr header;
        union {
            ifinfomsg link;
            if_stats_msg stats;
        };
    } request {};
    request.header.nlmsg_type = quint16(type);
    request.header.nlmsg_flags = NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0);
    request.header.nlmsg_seq = ++sequence;
    if (type == RTM_GETSTATS) {
        request.header.nlmsg_len = NLMSG_LENGTH(sizeof(if_stats_msg));
        request.stats.family = AF_UNSPEC;
        request.stats.ifindex = index;
        request.stats.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    } else {
        request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
        request.link.ifi_family = AF_UNSPEC;
        request.link.ifi_index = index;
    }
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
            sizeof kernel)
        < 0) {
        closeSockets();
        return false;
    }

    const qsizetype before = rows.size();
    for (;;) {
        const ssize_t length = ::recv(fd, buffer.data(), buffer.size(), MSG_TRUNC);
        if (length < 0 && errno == EINTR)
            continue;
        // A failure or a datagram larger than the buffer leaves the socket in an unknown
        // state; a fresh one starts clean next time.
        if (length <= 0 || size_t(length) > buffer.size()) {
            closeSockets();
            return false;
        }
        switch (parse(buffer.data(), length, sequence, rows)) {
        case LinkDumpPart::More:
            // A single answer comes alone, without an end-of-dump message.
            if (!dump && rows.size() > before)
                return true;
            break;
        case LinkDumpPart::Done:
            return true;
        case LinkDumpPart::Failed:
            // A refused single question (the link is gone) ends with its one error message;
            // the rest of a broken dump would be read as stale answers and skipped.
            if (dump)
                closeSockets();
            return false;
        }
    }
}

void NetlinkInterfaceTable::remember(const InterfaceCounters& link)
{
    Address& address = addresses[link.identity];
    std::memcpy(address.bytes, link.address, sizeof address.bytes);
    address.length = link.addressLength;
}

bool NetlinkInterfaceTable::followChanges()
{
    if (changes < 0)
        return false;
    for (;;) {
        const ssize_t length = ::recv(changes, buffer.data(), buffer.size(), MSG_TRUNC);
        if (length < 0) {
            if (errno == EINTR)
                continue;
            // EAGAIN: nothing more; ENOBUFS: announcements were dropped, so the addresses
            // may be stale and links may have come and gone unseen.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            ++changeCount;
            return false;
        }
        if (size_t(length) > buffer.size()) {
            ++changeCount;
            return false;
        }
        int remaining = int(length);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
             NLMSG_OK(header, remaining); header = NLMSG_NEXT(header, remaining)) {
            if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
                continue;
            const quint64 index
                = quint32(static_cast<const ifinfomsg*>(NLMSG_DATA(header))->ifi_index);
            if (header->nlmsg_type == RTM_NEWLINK) {
                changeCount += addresses.count(index) == 0 ? 1 : 0;
                remember(parseLink(header));
            } else if (header->nlmsg_type == RTM_DELLINK) {
                ++changeCount;
                addresses.erase(index);
            }
        }
    }
}

bool NetlinkInterfaceTable::reloadAddresses()
{
    // What was announced before the dump is in the dump; what comes after is applied next time.
    followChanges();
    links.clear();
    // Links that come and go during the dump spoil it; under such churn a second try may pass.
    bool read = false;
    for (int attempt = 0; attempt < 2 && !read; ++attempt) {
        if (!openSockets())
            return false;
        links.clear();
        read = ask(RTM_GETLINK, 0, true, links, parseLinkDump);
    }
    if (!read)
        return false;
    addresses.clear();
    for (const InterfaceCounters& link : links)
        remember(link);
    addressesKnown = changes >= 0;
    return true;
}

bool NetlinkInterfaceTable::read(QVector<InterfaceCounters>& rows)
{
    rows.clear();
    if (!openSockets())
        return false;
    if (addressesKnown && !followChanges())
        addressesKnown = false;
    if (!addressesKnown && !reloadAddresses())
        return false;
    if (!ask(RTM_GETSTATS, 0, true, rows, parseStatsDump))
        return false;

    qsizetype unknown = 0;
    for (const InterfaceCounters& row : rows)
        unknown += addresses.count(row.identity) == 0 ? 1 : 0;
    if (unknown > lookUpLimit && !reloadAddresses())
        return false;

    // Links that appeared since the announcements were read are asked for one by one; one that
    // is gone by then is left out, as it would be from the next sample.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        InterfaceCounters row = rows[i];
        auto found = addresses.find(row.identity);
        if (found == addresses.end()) {
            links.clear();
            if (ask(RTM_GETLINK, int(row.identity), false, links, parseLinkDump)
                && links.first().identity == row.identity)
                remember(links.first());
            else if (fd < 0 && !openSockets())
                return false;
            found = addresses.find(row.identity);
            if (found == addresses.end())
                continue;
        }
        std::memcpy(row.address, found->second.bytes, sizeof row.address);
        row.addressLength = found->second.length;
        rows[kept++] = row;
    }
    rows.resize(kept);
    return true;
}

} // namespace platform::linuxbackend
