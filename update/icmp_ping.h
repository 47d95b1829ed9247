#pragma once
// One ICMP echo request to an IPv4 address and its answer. It uses the unprivileged
// ICMP datagram socket where the system allows it (net.ipv4.ping_group_range) and a
// raw socket where the program is privileged; with neither it cannot ping.

#include <QHostAddress>
#include <QString>

namespace icmp_ping {

enum class Outcome { Replied, NoSocket, NoReply };

struct Answer {
    Outcome outcome = Outcome::NoReply;
    QString address;       // the answering address, dotted decimal
    int milliseconds = 0;  // the round-trip time
};

// Sends echo requests, each with the next sequence number, so that an answer to an
// earlier request is not taken for the answer to a later one.
class Pinger {
public:
    // Sends 32 bytes of "A" with a time to live of 255 and waits up to timeoutMs.
    Answer echo(const QHostAddress& address, int timeoutMs);

private:
    quint16 sequence_ = 0;
};

}  // namespace icmp_ping
