/*
 * A non-blocking IPv4 datagram socket for a loop that polls it. After open() has bound a port,
 * send_to() and broadcast() go through one shared send routine, and receive() collects what has
 * arrived. Sending takes numeric addresses only, so a host name goes through resolve_ipv4() first.
 */
#include "engine/net/udp.h"

#include "engine/log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hvx {

// Steady time does not jump when the system clock is set, but only differences between two
// readings mean anything.
std::int64_t micros_now() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A numeric address comes back at once without a lookup. A name may block while it is being
// resolved, and the first IPv4 result is used.
std::optional<std::string> resolve_ipv4(const std::string& host) {
    in_addr a{};
    if (::inet_pton(AF_INET, host.c_str(), &a) == 1) return host;
    if (host.empty() || host.size() > 253) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(res);
    return std::string(text);
}

UdpSocket& UdpSocket::operator=(UdpSocket&& o) noexcept {
    if (this != &o) {
        close();
        // The source gives up the descriptor, so closing it later does not close this socket.
        fd_ = o.fd_;
        port_ = o.port_;
        o.fd_ = -1;
    }
    return *this;
}

// Any socket already held is closed first, even if the new port is then refused. The members are
// set only after a successful bind, so a failure leaves the object closed.
bool UdpSocket::open(int port, bool shared) {
    close();
    if (port < 0 || port > 65535) return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        log_error(std::string("udp: cannot make a socket: ") + std::strerror(errno));
        return false;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // Has to be set before the bind to have an effect on it.
    if (shared) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const int rcvbuf = 1 << 20; // a frame's worth of syncs from three clients
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        log_error("udp: cannot bind port " + std::to_string(port) + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    // With port 0 the system picks a free port; reading the address back gives the real number.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    fd_ = fd;
    port_ = ntohs(a.sin_port);
    return true;
}

void UdpSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

namespace {
// The address is in network byte order, the port in host order. A full send buffer counts as a
// failure; nothing is kept for a later try.
bool send_raw(int fd, in_addr_t addr, int port, std::span<const std::uint8_t> bytes) {
    if (fd < 0 || port <= 0 || port > 65535 || bytes.size() > kMaxDatagramSend) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = addr;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    for (;;) {
        const ssize_t n = ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        if (n < 0 && errno == EINTR) continue;
        if (n == static_cast<ssize_t>(bytes.size())) return true;
        log_error(std::string("udp: send failed: ") + (n < 0 ? std::strerror(errno) : "short send"));
        return false;
    }
}
} // namespace

bool UdpSocket::send_to(const std::string& address, int port, std::span<const std::uint8_t> bytes) {
    in_addr addr{};
    if (::inet_pton(AF_INET, address.c_str(), &addr) != 1) {
        log_error("udp: not an IPv4 address: " + address);
        return false;
    }
    return send_raw(fd_, addr.s_addr, port, bytes);
}

bool UdpSocket::broadcast(int port, std::span<const std::uint8_t> bytes) {
    return send_raw(fd_, htonl(INADDR_BROADCAST), port, bytes);
}

// Interrupted and dropped reads also use up max, so one call makes a bounded number of reads. The
// socket_id is only passed on, to tell the caller which socket a datagram came through.
void UdpSocket::receive(std::vector<Datagram>& out, int socket_id, std::size_t max) {
    if (fd_ < 0) return;
    std::vector<std::uint8_t> buf(kMaxDatagram);
    for (std::size_t i = 0; i < max; ++i) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // MSG_TRUNC returns the datagram's full length even when it did not fit, which is how the
        // size check below notices a cut one.
        const ssize_t n = ::recvfrom(fd_, buf.data(), buf.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Would block: nothing more now. ICMP errors from an earlier send
            // (a peer gone) surface here too and are not a reason to stop.
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            continue;
        }
        if (static_cast<std::size_t>(n) > buf.size()) {
            log_error("udp: dropped a datagram larger than " + std::to_string(buf.size()) + " bytes");
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        out.push_back({socket_id, text, ntohs(from.sin_port), {buf.begin(), buf.begin() + n}});
    }
}

} // namespace hvx
