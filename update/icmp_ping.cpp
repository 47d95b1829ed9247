/*
 * Sends one ICMP echo request to an IPv4 address and waits for the reply that belongs to it.
 * Pinger::echo opens a Socket for the length of the call, fills the packet byte by byte, sends it
 * and reads datagrams until one passes its checks or the time is up. Whether the Socket is raw
 * decides how icmpPart unwraps a datagram and whether the identifier is compared. The sequence
 * number carries over from call to call.
 */
#include "update/icmp_ping.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace icmp_ping {

namespace {

constexpr int kPayloadSize = 32;
constexpr int kTimeToLive = 255;

class Socket {
public:
    // Tries the datagram socket first and falls back to a raw one; when both fail, fd_ stays
    // negative and raw_ false, which echo reports as NoSocket.
    Socket()
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ < 0) {
            fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            raw_ = fd_ >= 0;
        }
    }
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }
    // A raw socket hands over the IP header too, and every ICMP message of the machine.
    bool raw() const { return raw_; }

private:
    int fd_ = -1;
    bool raw_ = false;
};

// Adds the data as big-endian 16-bit words, folds the carries back in and returns the complement.
// Folding may need a second turn: 0x1ffff becomes 0x10000, then 1.
quint16 checksum(const unsigned char* data, size_t size)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<quint32>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<quint32>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

// The ICMP message of a received datagram, or nullptr when it holds none.
const unsigned char* icmpPart(const unsigned char* datagram, ssize_t size, bool raw, ssize_t* icmpSize)
{
    ssize_t offset = 0;
    if (raw) {
        if (size < 20)
            return nullptr;
        // The low four bits give the IP header's length in 32-bit words: a first byte of 0x45
        // gives 5 * 4 = 20 bytes to skip.
        offset = (datagram[0] & 0x0f) * 4;
    }
    *icmpSize = size - offset;
    // Eight bytes make a full ICMP header, so echo may read up to icmp[7].
    return *icmpSize >= 8 ? datagram + offset : nullptr;
}

}  // namespace

Answer Pinger::echo(const QHostAddress& address, int timeoutMs)
{
    Socket socket;
    if (socket.fd() < 0)
        return {Outcome::NoSocket, {}, 0};
    const int ttl = kTimeToLive;
    ::setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

    const quint16 identifier = static_cast<quint16>(::getpid());
    const quint16 sequence = ++sequence_;
    unsigned char packet[8 + kPayloadSize] = {};
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<unsigned char>(identifier >> 8);
    packet[5] = static_cast<unsigned char>(identifier);
    packet[6] = static_cast<unsigned char>(sequence >> 8);
    packet[7] = static_cast<unsigned char>(sequence);
    std::memset(packet + 8, 'A', kPayloadSize);
    // The sum is taken last, while bytes 2 and 3 are still zero; a field changed afterwards would
    // make it wrong.
    const quint16 sum = checksum(packet, sizeof packet);
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address.toIPv4Address());
    const auto sent = std::chrono::steady_clock::now();
    if (::sendto(socket.fd(), packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
        return {Outcome::NoReply, {}, 0};

    // Fixed once from the time of sending, so that unrelated datagrams cannot lengthen the wait.
    const auto deadline = sent + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {Outcome::NoReply, {}, 0};
        pollfd waiting{socket.fd(), POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            continue;  // the next turn ends the wait once the time is up
        unsigned char datagram[1500];
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size = ::recvfrom(socket.fd(), datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        ssize_t icmpSize = 0;
        const unsigned char* icmp = size > 0 ? icmpPart(datagram, size, socket.raw(), &icmpSize) : nullptr;
        // On a ping to this machine a raw socket also receives the request itself, which the type
        // check drops.
        if (!icmp || icmp[0] != ICMP_ECHOREPLY || from.sin_addr.s_addr != target.sin_addr.s_addr)
            continue;
        const quint16 answeredSequence = static_cast<quint16>(icmp[6] << 8 | icmp[7]);
        const quint16 answeredIdentifier = static_cast<quint16>(icmp[4] << 8 | icmp[5]);
        // The system sets the identifier of a datagram socket itself.
        if (answeredSequence != sequence || (socket.raw() && answeredIdentifier != identifier))
            continue;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        // Whole milliseconds, rounded down: a reply after 0.7 ms gives 0.
        return {Outcome::Replied, QHostAddress(ntohl(from.sin_addr.s_addr)).toString(), static_cast<int>(elapsed.count())};
    }
}

}  // namespace icmp_ping
