#pragma once
// What fights beside the player: REBEL's allies, VIZ OZI's missiles (an
// enemy on the player's side) and the spin of its start weapon.
#include "enemies/enemy.h"
#include "player/hitme.h"

namespace hvx {

class Wall;

// A small gunner that follows its creator and shoots the nearest enemy.
class Ally : public hitme {
    HVX_OBJECT(Ally, hitme)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;
    void draw() override;
    void on_wall(Wall& o);
    void on_hitme(hitme& o);

    InstId creator = noone; // the Player it follows
    InstId target = noone;
    double meleedamage = 0, gunangle = 0, wkick = 0, walk = 0, right = 1;
    double spr_appear = -1, spr_stand = -1, spr_gun = -1;

    bool appearing() const { return spr_idle == spr_appear; }

private:
    void decide();
    void wander(double base, double extra_alarm, bool toward_creator);
    void drift(double chance_of_four);
};

// Slow, steered by its creator's aim; blows up on walls and over time.
class BigDogMissile : public enemy {
    HVX_OBJECT(BigDogMissile, enemy)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;
    void draw() override;
    void on_enemy(enemy& e);
    void on_wall(Wall&);

    InstId creator = noone;
};

// `ammo` volleys of six around its creator, 5 steps apart.
class DogSpinAttack : public Instance {
    HVX_OBJECT(DogSpinAttack, Instance)
public:
    void create() override;
    void alarm(int n) override;

    double team = 0, ammo = 15, turn = 1;
    InstId creator = noone;
};

} // namespace hvx
