#pragma once
// Where a run started by the testing aid --start-run begins, kept for the
// whole program so a restart after a death begins there again.
#include "engine/world.h"

namespace hvx {

struct StartPoint {
    bool set = false; // false: runs begin at 1-1 as usual
    double area = 1, subarea = 1, loops = 0;
};

struct Level {
    double area = 1, subarea = 1;
};

// The level the game leaves just before it arrives at this one (the run's
// start, 1-0, before 1-1 of the first loop).
Level level_before(double area, double subarea, double loops);

StartPoint& start_point(World& world);
// With a start point set: the run starting in this room change arrives
// there, with the run state the game would have on arriving (the level left
// recorded, the difficulty of the way there, the route).
void place_start_point(World& world);

} // namespace hvx
