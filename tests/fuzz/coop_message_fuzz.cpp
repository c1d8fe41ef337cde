// Any bytes as a co-op datagram: through every kind's reader, and through a
// host's and a client's receive handler, from a joined peer. Nothing may
// crash, no slot may leave its range, and a refusal is counted.
#include "coop/coop_codec.h"
#include "coop/coop_controller.h"
#include "coop/coop_globals.h"
#include "engine/world.h"
#include "flow/game_setup.h"
#include "fuzz/fuzz_target.h"
#include "run/exit_messages.h"

#include <functional>
#include <memory>

using namespace hvx;

namespace {

// A game with a controller in it, made once per role.
struct Peer {
    World world;
    CoopController* cc = nullptr;
    explicit Peer(bool host) {
        LaunchOptions opts;
        opts.headless = true;
        setup_game(world, opts, offline_host());
        world.start(0);
        game(world).is_server = host ? 1 : 0;
        coop_globals(world).ip = "127.0.0.1";
        cc = world.create<CoopController>(0, 0);
        if (host) {
            cc->peers.push_back({"127.0.0.1", 40000, 1, 0});
            cc->playerindexes = {1};
        } else {
            cc->index = 1;
        }
    }
};

void every_reader(std::span<const std::uint8_t> msg) {
    const std::function<void(CoopReader&)> readers[] = {
        [](CoopReader& r) { SeedMessage::read(r); },      [](CoopReader& r) { WelcomeMessage::read(r); },
        [](CoopReader& r) { read_options_text(r); },       [](CoopReader& r) { GameStartMessage::read(r); },
        [](CoopReader& r) { PlayerChoiceMessage::read(r); }, [](CoopReader& r) { EnemySyncMessage::read(r); },
        [](CoopReader& r) { PlayerInputMessage::read(r); }, [](CoopReader& r) { IndexMessage::read(r); },
        [](CoopReader& r) { EnemyListFixMessage::read(r); }, [](CoopReader& r) { PointMessage::read(r); },
        [](CoopReader& r) { EnemyDiedMessage::read(r); },  [](CoopReader& r) { LevelUpMessage::read(r); },
    };
    for (const auto& read : readers) {
        try {
            // A fresh reader per kind starts again at the first byte, so one refusal doesn't
            // affect the next kind. Only CoopError counts as a refusal; another exception type
            // escapes and ends the run.
            CoopReader r(msg);
            // The kind comes off first, so the body reader starts after it; an empty datagram goes
            // to the body reader as it is.
            if (r.remaining()) r.kind();
            read(r);
        } catch (const CoopError&) {
        }
    }
    // No kind is taken off for these two. The unary plus turns each lambda into a function
    // pointer, because the braced list needs a single element type.
    for (const auto& read : {+[](CoopReader& r) { LevelChange::read(r); },
                             +[](CoopReader& r) { LevelExitSpawn::read(r); }}) {
        try {
            CoopReader r(msg);
            read(r);
        } catch (const CoopError&) {
        }
    }
    (void)read_lobby_announce(msg);
}

} // namespace

HVX_FUZZ_TARGET(coop_message) {
    const std::span<const std::uint8_t> msg(data, size);
    every_reader(msg);
    // Built on the first input and kept for the process, so later inputs meet the state earlier
    // ones left. That is why errorcount is compared with its value just before the call, not with
    // zero.
    static Peer host(true), client(false);
    Peer* peers[] = {&host, &client};
    for (Peer* p : peers) {
        // A controller removed by an earlier input is not rebuilt, so cc must not be followed
        // then.
        if (!p->world.exists<CoopController>()) continue;
        const double before = p->cc->errorcount;
        const int port = p->cc->is_host() ? 40000 : coop_globals(p->world).game_port;
        p->cc->handle({p->cc->socket, "127.0.0.1", port, {data, data + size}});
        HVX_FUZZ_CHECK(p->cc->errorcount >= before);
        for (const CoopPeer& peer : p->cc->peers) HVX_FUZZ_CHECK(peer.slot >= 1 && peer.slot <= 3);
        HVX_FUZZ_CHECK(p->cc->index >= -1 && p->cc->index <= 3);
        HVX_FUZZ_CHECK(game(p->world).load.index >= 0 && game(p->world).load.index <= 3);
    }
    return 0;
}
