#pragma once
// The desert's boss and the director that summons it: the director watches
// the enemy count of every area-1 level and, on the area's last level or
// when every chest was opened early, breaks the boss out of a wall near the
// player.
#include "bosses/bosses.h"

namespace hvx {

class WantBoss : public Instance {
    HVX_OBJECT(WantBoss, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;

    double enemies = 0;   // the level's starting count
    double number = 1;    // bosses still to come
    double losthope = 0;  // the count fell to the threshold: no shortcut
    double treshhold = 0.98;

private:
    void search();
    // Every chest and canister opened before the enemies thinned.
    bool all_chests_open() const;
};

// A wall that qualifies as the boss's way in, for one search.
HVX_KIND(CanSpawnBoss, Instance)

class BanditBoss : public boss_enemy {
    HVX_OBJECT(BanditBoss, boss_enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_wall(Wall& wall);

    double shot = 0;       // 1 once it has fired a burst
    double chargewait = 2; // decisions toward the next charge
    double charge = 0;     // 0 ready, 1 charging, -1 recovering
    double intro = 0;      // 1 once introduced
    double sndhalfhp = 0, sndtaunt = 0, tauntdelay = 0;
    // The charge stance's sprites beside the normal ones.
    double spr_idle_normal = -1, spr_walk_normal = -1, spr_fire_normal = -1;
    double spr_idle_charge = -1, spr_walk_charge = -1, spr_fire_charge = -1;

private:
    void decide();
    void fire_burst_shot();
    void wind_up();
    void charge_step();
    void recover();
    void stance(bool charging);
};

} // namespace hvx
