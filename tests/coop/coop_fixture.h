#pragma once
// Co-op peers in one process: each a real game on its own test host whose
// datagrams go over real sockets, to 127.0.0.1 only. A peer's clock is its
// own number, so time-outs are stepped, not waited for.
#include "app/start_run.h"
#include "coop/coop_controller.h"
#include "coop/coop_globals.h"
#include "coop/coop_menu.h"
#include "core/startup_harness.h"
#include "engine/net/udp.h"
#include "player/play_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace hvx::test {

class CoopNetHost : public TestHost {
public:
    std::map<int, UdpSocket> sockets;
    int next = 1;
    int sent = 0;
    int udp_open(int port, bool shared) override {
        UdpSocket s;
        if (!s.open(port, shared)) return -1;
        sockets.emplace(next, std::move(s));
        return next++;
    }
    void udp_close(int id) override { sockets.erase(id); }
    bool udp_send(int id, const std::string& address, int port, std::span<const std::uint8_t> bytes) override {
        EXPECT_EQ(address.rfind("127.", 0), 0u) << "only loopback: " << address;
        if (address.rfind("127.", 0) != 0) return false;
        auto it = sockets.find(id);
        ++sent;
        return it != sockets.end() && it->second.send_to(address, port, bytes);
    }
    // A test never broadcasts.
    bool udp_broadcast(int, int, std::span<const std::uint8_t>) override {
        ADD_FAILURE() << "a broadcast";
        return false;
    }
    // While held, datagrams wait in the sockets as on a slow network.
    bool held = false;
    void poll(World& w) {
        if (held) return;
        std::vector<Datagram> in;
        for (auto& [id, s] : sockets) s.receive(in, id);
        for (const Datagram& d : in) w.dispatch_datagram(d);
    }
    int port_of(int id) const {
        auto it = sockets.find(id);
        return it == sockets.end() ? 0 : it->second.port();
    }
};

// A free game port with a free discovery port above it.
inline int free_coop_port() {
    for (int tries = 0; tries < 50; ++tries) {
        UdpSocket a;
        if (!a.open(0)) continue;
        const int p = a.port();
        if (p >= 65535) continue;
        UdpSocket b;
        if (b.open(p + 1)) return p;
    }
    return 0;
}

struct CoopGame {
    TempDir dir;
    CoopNetHost host;
    std::unique_ptr<GameWorld> gw;
    std::int64_t clock = 1'000'000;
    int port;

    explicit CoopGame(int port_, std::uint32_t seed = 7) : port(port_) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw = std::make_unique<GameWorld>(dir.path().string(), nullptr, seed, &host);
        gw->world.on_async = [this] { host.poll(gw->world); };
        gw->world.sprites = &play_sprites(); // masks: floors, walls and bodies touch
        gw->start();
        tune();
        EXPECT_GE(gw->until([&] { return start_run_ready(w()); }), 0);
    }
    void tune() {
        CoopGlobals& cg = coop_globals(w());
        cg.game_port = port;
        cg.announce_address = "127.0.0.1";
        cg.clock = [this] { return clock; };
    }
    World& w() { return gw->world; }
    CoopController* cc() { return w().first<CoopController>(); }
    CoopController& host_game() {
        game(w()).is_server = 1;
        return *w().create<CoopController>(0, 0);
    }
    CoopController& join() {
        game(w()).is_server = 0;
        coop_globals(w()).ip = "127.0.0.1";
        return *w().create<CoopController>(0, 0);
    }
    // A datagram as if it came from address:port to the controller.
    void hand(const std::vector<std::uint8_t>& bytes, const std::string& address, int from_port) {
        cc()->handle({cc()->socket, address, from_port, bytes});
    }
    std::size_t log_size() { return game(w()).console_log.size(); }
};

// Steps every game one frame at a time, in turn.
inline void step_all(std::initializer_list<CoopGame*> games, int n) {
    for (int i = 0; i < n; ++i)
        for (CoopGame* g : games) g->gw->frame();
}

inline std::vector<std::uint8_t> bytes_of(const ByteBuffer& b) { return {b.written().begin(), b.written().end()}; }

} // namespace hvx::test
