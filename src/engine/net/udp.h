#pragma once
// UDP datagrams over POSIX sockets, non-blocking, read once per frame.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hvx {

// The receive buffer holds the largest datagram the game sends (an enemy
// sync can reach several kilobytes); sends are capped at what one IPv4
// datagram carries.
constexpr std::size_t kMaxDatagram = 65536;
constexpr std::size_t kMaxDatagramSend = 65507;

struct Datagram {
    int socket = -1;      // the id the receiving socket was opened under
    std::string address;  // dotted IPv4
    int port = 0;
    std::vector<std::uint8_t> data;
};

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket() { close(); }
    UdpSocket(UdpSocket&& o) noexcept : fd_(o.fd_), port_(o.port_) { o.fd_ = -1; }
    UdpSocket& operator=(UdpSocket&& o) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds every local address on port (0 picks a free one); broadcast
    // sending is switched on. shared lets several programs on one machine
    // listen on the same port (the discovery port).
    bool open(int port, bool shared = false);
    void close();
    bool is_open() const { return fd_ >= 0; }
    int port() const { return port_; }

    bool send_to(const std::string& address, int port, std::span<const std::uint8_t> bytes);
    // To every machine on the local network.
    bool broadcast(int port, std::span<const std::uint8_t> bytes);
    // Appends the datagrams waiting now, without blocking (at most max).
    void receive(std::vector<Datagram>& out, int socket_id, std::size_t max = 512);

private:
    int fd_ = -1;
    int port_ = 0;
};

// The numeric IPv4 address of a host given as typed (dotted or a name),
// or nothing when it has none.
std::optional<std::string> resolve_ipv4(const std::string& host);

// Microseconds on a steady clock, for delays and time-outs.
std::int64_t micros_now();

} // namespace hvx
