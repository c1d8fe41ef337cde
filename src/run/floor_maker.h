#pragma once
// The floor walker: a point on the 32-px grid that steps once per frame,
// lays the area's floor cells, turns, leaves chests and branches. All its
// choices come from seeded stream 0.
#include "engine/instance.h"

namespace hvx {

class FloorMaker : public Instance {
    HVX_OBJECT(FloorMaker, Instance)
public:
    void create() override;
    void step() override;

    double styleb = 0, goal = 110;
};

// One walking step, run as the walker.
void scrMakeFloor(FloorMaker& walker);

// Exact unit steps for the four grid directions (0 right, 90 up, ...).
double grid_dx(double direction);
double grid_dy(double direction);

// The spawn point: the centre of the first floor cell.
inline constexpr double kOriginX = 10000, kOriginY = 10000;
inline constexpr double kSpawnX = 10016, kSpawnY = 10016;

} // namespace hvx
