#pragma once
// Looks and sounds that depend on where a level is.
#include "engine/instance.h"

namespace hvx {

class World;

// The run is in an area whose enemies are under water.
bool flooded(World& w);
// The run is in an area whose bandits dress for winter.
bool winter_bandits(World& w);
// The bubble an enemy wears under water, over its current frame.
void draw_bubble(const Instance& e);
// The bubble bursting where the enemy died.
void bubble_pop(const Instance& e);

} // namespace hvx
