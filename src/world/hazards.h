#pragma once
// Hazards of their own: the proximity mine and the scrapyard's wall fire
// trap, which sprays fire out of its open sides.
#include "engine/instance.h"

namespace hvx {

// Armed 30 frames after it is made; then anything damageable sets it off,
// and a blast sets it off armed or not.
class Mine : public Instance {
    HVX_OBJECT(Mine, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void on_hitme(Instance& other);
    void on_explosion(Instance& blast);
    void on_wall(Instance& wall);
    void explode();
};

// Sits on a wall cell (its position is the cell's corner): every 90 frames
// it turns to the other axis and fires for 45 frames, silent while the
// level's exit is open; it goes with its wall.
class Trap : public Instance {
    HVX_OBJECT(Trap, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    double side = 0; // 0 fires up and down, 1 left and right
    double fire = 0; // frames of firing left
};

} // namespace hvx
