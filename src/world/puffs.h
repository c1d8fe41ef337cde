#pragma once
// Smoke and dust puffs: they grow, shrink and turn until they are gone.
// None are made while a level is being built, the oasis makes bubbles
// instead, and with particles off they stay hidden (the controller then
// removes them every step).
#include "engine/instance.h"

namespace hvx {

class Smoke : public Instance {
    HVX_OBJECT(Smoke, Instance)
public:
    void create() override;
    void step() override;
    void on_wall(Instance& wall);
    double rot = 0, growspeed = 0;
};

class Dust : public Instance {
    HVX_OBJECT(Dust, Instance)
public:
    void create() override;
    void step() override;
    double rot = 0, growspeed = 0;
};

} // namespace hvx
