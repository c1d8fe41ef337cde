#pragma once
// The damageable base of players, enemies, props and rad canisters. Only
// what level generation reads and sets; the damage rules come later.
#include "engine/instance.h"

namespace hvx {

class hitme : public Instance {
    HVX_OBJECT(hitme, Instance)
public:
    void create() override;

    double hp = 0, max_hp = 0, team = 0, size = 1;
    double inframes = 0, last_hit = -1, raddrop = 0, corpse = 1;
    double spr_idle = -1, spr_hurt = -1, spr_dead = -1, index = -1;
};

} // namespace hvx
