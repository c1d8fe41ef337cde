#pragma once
// Turning the player records of the persistent controller into players,
// and starting a run from them.
#include "engine/world.h"

namespace hvx {

class Player;

// Creates one Player at (x, y) with its start values and its character's
// rows. Index, race and skin must be resolved already (no race 0).
Player* scrSpawnPlayer(World& world, double x, double y, double index, double race, double skin);

// One Player for every record of `UberCont.playerinstances`, in ascending
// player number, the record of slot `local` being the local player.
void scrSpawnPlayers(World& world, double local);

// Starts the run from the player records: fixes the seed and the crown,
// spawns the players, tells co-op clients and restarts the room.
void scrRunStart(World& world);

} // namespace hvx
