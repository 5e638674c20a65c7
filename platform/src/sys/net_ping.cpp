// Ping: ICMP echo where the system lets us send it, else a timed TCP connect.
#include "iphlpapi.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::sys::ping_impl {

using Clock = std::chrono::steady_clock;

int Remaining(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

int Elapsed(Clock::time_point start)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

uint16_t Checksum(const uint8_t* data, size_t n)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < n; i += 2)
        sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (n & 1)
        sum += uint32_t(data[n - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return htons(uint16_t(~sum));
}

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// -2: ICMP not possible here (try TCP); -1: no answer; else the round trip.
int IcmpEcho(const sockaddr_storage& addr, socklen_t len, Clock::time_point deadline)
{
    bool v6 = addr.ss_family == AF_INET6;
    int proto = v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    Fd s;
    bool raw = false;
    s.fd = ::socket(addr.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, proto);
    if (s.fd < 0) {
        s.fd = ::socket(addr.ss_family, SOCK_RAW | SOCK_CLOEXEC, proto);
        raw = true;
    }
    if (s.fd < 0)
        return -2;

    static std::atomic<uint16_t> sequence{0};
    uint16_t seq = ++sequence;
    uint16_t id = uint16_t(::getpid());
    uint8_t packet[8 + 32] = {};
    packet[0] = v6 ? uint8_t(ICMP6_ECHO_REQUEST) : uint8_t(ICMP_ECHO);
    std::memcpy(packet + 4, &id, 2);
    uint16_t nseq = htons(seq);
    std::memcpy(packet + 6, &nseq, 2);
    for (size_t i = 8; i < sizeof packet; ++i)
        packet[i] = uint8_t('a' + (i - 8) % 23);
    if (!v6) {
        uint16_t sum = Checksum(packet, sizeof packet);  // ICMPv6's is the kernel's
        std::memcpy(packet + 2, &sum, 2);
    }
    Clock::time_point start = Clock::now();
    if (::sendto(s.fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&addr), len) < 0)
        return errno == EACCES || errno == EPERM ? -2 : -1;

    for (;;) {
        int wait = Remaining(deadline);
        if (wait <= 0)
            return -1;
        pollfd p{s.fd, POLLIN, 0};
        int r = ::poll(&p, 1, wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return -1;
        uint8_t reply[1500];
        ssize_t n = ::recv(s.fd, reply, sizeof reply, 0);
        if (n < 0)
            continue;
        const uint8_t* icmp = reply;
        if (raw && !v6) {
            size_t ihl = size_t(reply[0] & 0x0F) * 4;  // raw IPv4 sockets see the IP header
            if (size_t(n) < ihl + 8)
                continue;
            icmp = reply + ihl;
            n -= ssize_t(ihl);
        }
        if (n < 8)
            continue;
        uint8_t want = v6 ? uint8_t(ICMP6_ECHO_REPLY) : uint8_t(ICMP_ECHOREPLY);
        uint16_t rseq;
        std::memcpy(&rseq, icmp + 6, 2);
        if (icmp[0] != want || ntohs(rseq) != seq)
            continue;
        if (raw && std::memcmp(icmp + 4, &id, 2) != 0)
            continue;  // another process's echo (datagram sockets are filtered by the kernel)
        return Elapsed(start);
    }
}

// Time to a TCP answer (connection or refusal) on port 80, then 443.
int TcpProbe(sockaddr_storage addr, socklen_t len, Clock::time_point deadline)
{
    for (uint16_t port : {uint16_t(80), uint16_t(443)}) {
        if (addr.ss_family == AF_INET6)
            reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port = htons(port);
        else
            reinterpret_cast<sockaddr_in*>(&addr)->sin_port = htons(port);
        Fd s;
        s.fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s.fd < 0)
            return -1;
        Clock::time_point start = Clock::now();
        int r = ::connect(s.fd, reinterpret_cast<const sockaddr*>(&addr), len);
        if (r == 0 || errno == ECONNREFUSED)
            return Elapsed(start);
        if (errno != EINPROGRESS)
            continue;
        for (;;) {
            int wait = Remaining(deadline);
            if (wait <= 0)
                return -1;
            pollfd p{s.fd, POLLOUT, 0};
            r = ::poll(&p, 1, wait);
            if (r < 0 && errno == EINTR)
                continue;
            break;
        }
        if (r <= 0)
            return -1;
        int err = 0;
        socklen_t elen = sizeof err;
        ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &elen);
        if (err == 0 || err == ECONNREFUSED)
            return Elapsed(start);
    }
    return -1;
}

} // namespace platform::sys::ping_impl

namespace platform::sys {

int Ping(const char* host, int timeoutMs)
{
    namespace pi = ping_impl;
    if (!host || !*host || timeoutMs <= 0)
        return -1;
    pi::Clock::time_point deadline = pi::Clock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return -1;
    // IPv4 first: that is what the program's servers answer on.
    const addrinfo* pick = found;
    for (const addrinfo* a = found; a; a = a->ai_next)
        if (a->ai_family == AF_INET) {
            pick = a;
            break;
        }
    sockaddr_storage addr{};
    std::memcpy(&addr, pick->ai_addr, pick->ai_addrlen);
    socklen_t len = socklen_t(pick->ai_addrlen);
    ::freeaddrinfo(found);
    int rtt = pi::IcmpEcho(addr, len, deadline);
    if (rtt == -2)
        rtt = pi::TcpProbe(addr, len, deadline);
    return rtt;
}

} // namespace platform::sys
