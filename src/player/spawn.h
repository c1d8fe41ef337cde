#pragma once
// Turning the player records of the persistent controller into players.
#include "engine/world.h"

namespace hvx {

// One Player for every record of `UberCont.playerinstances`, the record of
// slot `local` being the local player. Not built yet: it spawns nobody.
void scrSpawnPlayers(World& world, double local);

// Starts the run from the player records: fixes the seed, spawns the
// players and restarts the room. Not built yet: it does nothing.
void scrRunStart(World& world);

} // namespace hvx
