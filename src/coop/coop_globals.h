#pragma once
// The co-op share of the game's globals: the enemy numbering of the level,
// the registry from number to enemy, and the message buffer every co-op
// message is written into from its start.
#include "core/game.h"
#include "engine/data/buffer.h"
#include "engine/instance.h"

#include <map>
#include <string>

namespace hvx {

struct CoopGlobals {
    double hitme_index = 0; // the last enemy number handed out
    // By the decimal text of the number; ids, so a removed enemy finds nothing.
    std::map<std::string, InstId> coopenemylist;
    ByteBuffer buffer;
};

inline CoopGlobals& coop_globals(World& w) { return game(w).part<CoopGlobals>(); }

} // namespace hvx
