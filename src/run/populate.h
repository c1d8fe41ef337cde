#pragma once
// Level population: enemies by area and difficulty, decals, props and
// inner walls, loop clones, the chest rules and the area specials.
#include "engine/instance.h"

namespace hvx {

class Floor;

// Runs on the generator (the boss director stands at its position).
void scrPopulate(Instance& caller);
// One floor cell's enemies.
void scrPopEnemies(Floor& cell);
// One floor cell's inner wall block or prop.
void scrPopProps(Floor& cell);
// Thins the walkers' chests and turns some into other kinds.
void scrPopChests(World& w);
// Moves the wall-top pots onto the wall tops.
void scrMoveTopPots(World& w);

} // namespace hvx
