#pragma once
// Fire: many small short-lived flames that cling to what they burn, the
// enemy side's trap fire, and the two slow balls of the heavy launchers.
// No fire survives its creation under water.
#include "projectiles/grenades.h"

namespace hvx {

class Wall;

class Flame : public projectile {
    HVX_OBJECT(Flame, projectile)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    double immune = 0; // 2 while a hit spares a Player
};

// The flame cannon's ball: a pinwheel of flames and a heavy hit.
class FlameBall : public projectile {
    HVX_OBJECT(FlameBall, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    double snd = -1;
};

// Traps', salamanders' and the hunter's fire: it piles up against its own
// side and props instead of passing them.
class TrapFire : public projectile {
    HVX_OBJECT(TrapFire, projectile)
public:
    void create() override;
    void animationEnd() override { instance_destroy(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&) { instance_destroy(); }
    void on_tangle(Instance&) { hold(); }

private:
    void hold();
};

// The blood cannon's ball: a grenade in all but its creation, shedding
// blood blasts.
class BloodBall : public Grenade {
    HVX_OBJECT(BloodBall, Grenade)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void destroy() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall&) override { instance_destroy(); }

    double snd = -1, spin = 0;
};

// A flame at (x, y) moving `spd` along `dir` with `team` and `hit_id`; none
// where fire cannot be (it was removed at once).
Flame* make_flame(World& w, double x, double y, double dir, double spd, TeamId team, double hit_id = -1);

} // namespace hvx
