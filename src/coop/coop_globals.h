#pragma once
// The co-op share of the game's globals: the enemy numbering of the level,
// the registry from number to enemy, the message buffer every co-op message
// is written into from its start, the slot pool and the network settings.
#include "core/game.h"
#include "engine/data/buffer.h"
#include "engine/instance.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hvx {

inline constexpr int kCoopGamePort = 25000;

struct CoopGlobals {
    double hitme_index = 0; // the last enemy number handed out
    // By the decimal text of the number; ids, so a removed enemy finds nothing.
    std::map<std::string, InstId> coopenemylist;
    ByteBuffer buffer;
    // The slot pool: freed slots are handed out again before fresh ones.
    double netfreeid = 1;
    std::vector<double> netidstack;
    std::string coopoptions = "{}"; // `global.coopoptions`, a JSON object
    std::string ip = "127.0.0.1";   // `global.ip`: the host a client joins
    // The game port; discovery listens one above it (--coop-port moves both).
    int game_port = kCoopGamePort;
    // Where the lobby announcements go: empty for the local network's
    // broadcast, else one address (headless runs and tests: 127.0.0.1).
    std::string announce_address;
    // Microseconds for the liveness checks; tests set their own.
    std::function<std::int64_t()> clock;
};

inline CoopGlobals& coop_globals(World& w) { return game(w).part<CoopGlobals>(); }

// `network_get_free_id` and `network_free_id`.
double network_get_free_id(World& w);
void network_free_id(World& w, double slot);

} // namespace hvx
