#pragma once
// The crown companion: follows the players across levels, wandering near
// the first one and shying from enemies.
#include "engine/instance.h"

namespace hvx {

class Wall;
class hitme;

class Crown : public Instance {
    HVX_OBJECT(Crown, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void roomEnd() override;
    void on_wall(Wall&);
    void on_hitme(hitme& o);

    double crown = 1;  // the CrownId it shows
    double is_new = 0; // just won or chosen: the next level calls the police to it
    double spr_idle = -1, spr_walk = -1;
    double targetx = 0, targety = 0, walk = 0;

    // The crown and its images as the run now wears it.
    void dress();
};

} // namespace hvx
