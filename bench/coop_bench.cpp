// The co-op host's frame with three clients and 200 enemies: its own
// PlayerInput and the EnemySync written, and the three clients' PlayerInput
// datagrams handled. The sync's size is reported as a counter.
#include "coop/coop_codec.h"
#include "coop/coop_controller.h"
#include "coop/coop_globals.h"
#include "enemies/bandit.h"
#include "engine/world.h"
#include "flow/game_setup.h"

#include <benchmark/benchmark.h>

namespace hvx::bench {
namespace {

// Times the controller's step and the handling of three datagrams without stepping the world, so
// the bandits' own movement is no part of the figure.
void BM_CoopHostFrame(benchmark::State& state) {
    World world;
    LaunchOptions opts;
    opts.headless = true;
    setup_game(world, opts, offline_host());
    world.start(0);
    // Set before the controller is created, so that it finds itself on the host from the start.
    game(world).is_server = 1;
    CoopController* cc = world.create<CoopController>(0, 0);
    for (double s : {1.0, 2.0, 3.0}) {
        // Slots 1 to 3 get ports 40001 to 40003; the datagrams below carry the same address and
        // ports, so each matches its peer.
        cc->peers.push_back({"127.0.0.1", 40000 + static_cast<int>(s), s, 0});
        cc->playerindexes.push_back(s);
    }
    for (int i = 0; i < 200; ++i) {
        // Rows of twenty: bandit 45 stands at x 10081.25, y 10033.
        Bandit* b = world.create<Bandit>(10000 + (i % 20) * 16.25, 10000 + (i / 20) * 16.5);
        b->motion_set(i * 7.3, 1.37);
        b->alarm_[1] = 12.0 + i % 9;
    }
    std::vector<Datagram> inputs;
    for (double s : {1.0, 2.0, 3.0}) {
        PlayerInputMessage m;
        m.slot = s, m.dir_move = 123.45, m.dir_fire = 67.89, m.moving = 1;
        ByteBuffer b;
        write_player_input(b, m);
        inputs.push_back({cc->socket, "127.0.0.1", 40000 + static_cast<int>(s), {b.written().begin(), b.written().end()}});
    }
    ByteBuffer sync;
    for (auto _ : state) {
        cc->step();
        for (const Datagram& d : inputs) cc->handle(d);
    }
    // Written once after the timing, with the same head and record writers, only to learn the size
    // in bytes.
    write_enemy_sync_head(sync, 1, 200);
    world.with<enemy>([&](enemy& e) {
        write_enemy_record(sync, {e.index, e.x, e.y, e.speed, e.direction, e.hp, {e.alarm_[0], e.alarm_[1], e.alarm_[2]}});
    });
    state.counters["sync_bytes"] = static_cast<double>(sync.written().size());
    state.counters["errors"] = cc->errorcount;
}
BENCHMARK(BM_CoopHostFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx::bench
