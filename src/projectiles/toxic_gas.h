#pragma once
// The toxic cloud of toxic weapons, frogs, barrels and the mother boss: it
// swells a little, shrinks and vanishes, and hurts the first thing of
// another team it drifts into. Bare clouds are neutral, so props are safe.
#include "projectiles/projectile.h"

namespace hvx {

class Wall;

class ToxicGas : public projectile {
    HVX_OBJECT(ToxicGas, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    double growspeed = 0, rot = 0;
};

} // namespace hvx
