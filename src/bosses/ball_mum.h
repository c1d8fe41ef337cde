#pragma once
// The sewers' boss on the later loops: she drifts toward the players, lays
// eggs that hatch into exploders, fires toxic shots whose gas heals her,
// and bursts into a ring of bullets at her death.
#include "bosses/bosses.h"

namespace hvx {

class ToxicGas;

class BallMum : public boss_enemy {
    HVX_OBJECT(BallMum, boss_enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_gas(ToxicGas& gas);
    void on_wall(Wall& wall);

    double intro = 0;
    double sndhalfhp = 0, sndlowhp = 0, sndtaunt = 0, tauntdelay = 0;

    // No egg while the exploders (a super frog counting two) number this.
    static constexpr double kEggCap = 8;
    // The exploders an egg would add to, by that count.
    static double brood(World& world);
    static double health(double loops);

private:
    void decide();
    void lay_or_shoot();
};

// Her death: the dying animation, then the ring of 80 bullets and her body.
class BallMumDeath : public Instance {
    HVX_OBJECT(BallMumDeath, Instance)
public:
    void create() override;
    void animationEnd() override;

    double team = 0;
};

// Hatches into an exploder after 120 frames; drops only when shot first.
class Egg : public enemy {
    HVX_OBJECT(Egg, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;

    static constexpr double kHatch = 120;
};

} // namespace hvx
