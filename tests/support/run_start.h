#pragma once
// Starts the run from the campfire as the run start does once the player
// work builds it: the local player spawned for the record's character, the
// room restarted into the first level. (The run start itself is thin here.)
#include "core/startup_harness.h"
#include "player/player.h"

namespace hvx::test {

inline Player& start_run_from_campfire(GameWorld& gw, double race = 1) {
    Player* p = gw.world.create<Player>(0, 0);
    p->race = race;
    p->persistent = true;
    p->assets_by_name();
    gw.world.room_restart();
    gw.frame();
    return *p;
}

} // namespace hvx::test
