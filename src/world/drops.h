#pragma once
// What a dying thing leaves besides its rads and corpse.
#include "engine/instance.h"

namespace hvx {

// Run as the dying instance: may leave a health, ammunition or weapon
// pickup, weighed by the nearest player's need.
void scrDrop(Instance& caller, double pickup_pct, double weapon_pct);

// The drops' share of the game's globals.
struct DropGlobals {
    // `global.party_gun_dropped`: the birthday PARTY GUN has dropped since
    // the program started (the run snapshot keeps it too).
    double party_gun_dropped = 0;
};
DropGlobals& drop_globals(World& w);

} // namespace hvx
