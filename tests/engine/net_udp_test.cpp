/*
 * Sends datagrams over loopback, first between plain sockets and then through Services, which
 * hands them to listeners as events during a world's frame. Sockets are opened on port 0, which
 * lets the system pick a free port, and port() tells the sender where to aim. Logging to stderr is
 * turned off around calls that may fail and has to be turned on again for the tests that follow.
 */
#include "data_temp_dir.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/net/udp.h"
#include "engine/os/services.h"
#include "engine/world.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace hvx;

namespace {
// A string literal becomes a view up to its first zero byte, so payloads written this way cannot
// contain one.
std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// Receives until n datagrams arrived (loopback delivery is immediate, the
// deadline only guards against a hang).
std::vector<Datagram> receive_n(UdpSocket& s, std::size_t n) {
    std::vector<Datagram> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
        // The 7 is a tag of the caller's choosing that comes back in the socket field of each
        // datagram.
        s.receive(got, 7);
        if (got.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // May hold fewer than n after the deadline, so callers check the size before they index.
    return got;
}
} // namespace

TEST(NetUdp, DatagramsBetweenTwoSocketsCarrySenderAndBytes) {
    UdpSocket a, b;
    ASSERT_TRUE(a.open(0));
    ASSERT_TRUE(b.open(0));
    EXPECT_GT(a.port(), 0);
    EXPECT_NE(a.port(), b.port());

    std::vector<Datagram> none;
    b.receive(none, 7);
    EXPECT_TRUE(none.empty()) << "receiving never blocks";

    std::vector<std::uint8_t> sync(9000);
    // The factor is odd, so all 256 byte values come up before the pattern repeats; i = 9 gives
    // 279, stored as 23.
    for (std::size_t i = 0; i < sync.size(); ++i) sync[i] = static_cast<std::uint8_t>(i * 31);
    sync[0] = 16;
    // A hex escape runs on as long as hex digits follow. The p ends it here; a word starting with
    // a to f would be swallowed.
    ASSERT_TRUE(a.send_to("127.0.0.1", b.port(), bytes_of("\x01ping")));
    ASSERT_TRUE(a.send_to("127.0.0.1", b.port(), sync));
    // Exactly the largest size allowed. One byte more is refused further down, so both sides of
    // the limit are checked.
    const std::vector<std::uint8_t> largest(kMaxDatagramSend, 0x5A);
    ASSERT_TRUE(a.send_to("127.0.0.1", b.port(), largest));
    // The checks by index rely on loopback keeping the order of sending.
    const auto got = receive_n(b, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].data, largest);
    EXPECT_EQ(got[0].socket, 7);
    EXPECT_EQ(got[0].address, "127.0.0.1");
    EXPECT_EQ(got[0].port, a.port());
    EXPECT_EQ(got[0].data, bytes_of("\x01ping"));
    EXPECT_EQ(got[1].data, sync) << "a several-kilobyte sync arrives whole";

    set_log_to_stderr(false);
    EXPECT_FALSE(a.send_to("not an address", b.port(), bytes_of("x")));
    EXPECT_FALSE(a.send_to("127.0.0.1", 0, bytes_of("x")));
    EXPECT_FALSE(a.send_to("127.0.0.1", b.port(), std::vector<std::uint8_t>(kMaxDatagramSend + 1)));
    UdpSocket taken;
    // The first socket still holds this port, so the second bind has to fail.
    EXPECT_FALSE(taken.open(a.port())) << "a port in use cannot be bound twice unless shared";
    set_log_to_stderr(true);
}

TEST(NetUdp, BroadcastReachesAListenerOnTheLocalMachine) {
    UdpSocket listener, host;
    ASSERT_TRUE(listener.open(0, true));
    ASSERT_TRUE(host.open(0));
    set_log_to_stderr(false);
    // Sending can fail on a machine without a network, which skips the test and does not fail it.
    const bool sent = host.broadcast(listener.port(), bytes_of("\x07host"));
    set_log_to_stderr(true);
    if (!sent) GTEST_SKIP() << "this machine has no network to broadcast on";
    const auto got = receive_n(listener, 1);
    if (got.empty()) GTEST_SKIP() << "broadcasts are not looped back here";
    EXPECT_EQ(got[0].data, bytes_of("\x07host"));
    EXPECT_EQ(got[0].port, host.port());
}

TEST(NetUdp, MicrosecondClockMovesForward) {
    const auto a = micros_now();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // sleep_for waits at least the given time, so 2 ms is a firm lower bound of 2000. There is no
    // upper bound, since the wake-up may come late.
    EXPECT_GE(micros_now() - a, 2000);
}

// The whole path: a datagram sent to a socket the services own arrives as an
// asynchronous event at the start of a real world's frame.
TEST(NetUdp, DatagramsArriveAsEventsOnTheFrame) {
    hvx::testing::TempDir t;
    LaunchOptions opts;
    opts.data_dir = t / "data";
    Services services(opts);
    World world;
    world.services = &services;
    // The world calls this from its frame. It holds references to services and world, both of
    // which live until the test ends.
    world.on_async = [&] { services.dispatch(world.input, world.gui_w, world.gui_h); };

    const int sock = services.udp_open(0);
    ASSERT_GE(sock, 0);
    std::vector<Datagram> heard;
    services.listen([&](const AsyncEvent& e) {
        // Events are a variant, and other kinds are ignored. The datagram is copied because the
        // handler only borrows the event.
        if (auto* d = std::get_if<Datagram>(&e)) heard.push_back(*d);
    });
    UdpSocket peer;
    ASSERT_TRUE(peer.open(0));
    ASSERT_TRUE(peer.send_to("127.0.0.1", services.udp(sock)->port(), bytes_of("\x03hello")));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (heard.empty() && std::chrono::steady_clock::now() < deadline) world.step_frame();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].socket, sock);
    EXPECT_EQ(heard[0].port, peer.port());
    EXPECT_EQ(heard[0].data, bytes_of("\x03hello"));

    EXPECT_TRUE(services.udp_send(sock, "127.0.0.1", peer.port(), bytes_of("back")));
    // at(0) throws if nothing arrived, which fails the test where [0] would read past the end.
    EXPECT_EQ(receive_n(peer, 1).at(0).data, bytes_of("back"));
    services.udp_close(sock);
    // After closing, the old number must no longer lead to a socket.
    EXPECT_FALSE(services.udp_send(sock, "127.0.0.1", peer.port(), bytes_of("x")));
}
