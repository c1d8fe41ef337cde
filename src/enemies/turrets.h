#pragma once
// The labs' stationary gunners and the markers that raise them when a
// player comes near.
#include "enemies/enemy.h"

namespace hvx {

// A gunner that unfolds where it was made, breaks the walls it stands in,
// and fires bursts of ten along one aim. Nothing moves it.
class Turret : public enemy {
    HVX_OBJECT(Turret, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void animationEnd() override;
    void draw() override;

    double offset = 0; // aim offset of the current burst, degrees
    // The spot it was made on, put back each step.
    double homex = 0, homey = 0;

private:
    void tick();
    void burst_shot();
    void break_walls();
};

// No enemy: a spot that becomes a Turret once the level is busy and a
// player comes near with a free line to it.
class BecomeTurret : public Instance {
    HVX_OBJECT(BecomeTurret, Instance)
public:
    void step() override;

    static constexpr double kMinEnemies = 10, kReach = 120, kOdds = 90;
};

} // namespace hvx
