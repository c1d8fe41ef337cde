#pragma once
// The seat boss's second fight, at the end of area 0: it appears at the
// last corpse, turns the level into a floating arena over the spiral,
// circles its target through three attacks, and its death opens the big
// portal into the next loop.
#include "bosses/bosses.h"

namespace hvx {

class Player;

// The second seat boss's appearance at the last corpse.
class Nothing2Appear : public Instance {
    HVX_OBJECT(Nothing2Appear, Instance)
public:
    void create() override;
    void animationEnd() override;
};

class Nothing2 : public boss_enemy {
    HVX_OBJECT(Nothing2, boss_enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    double attack = 1; // 1 aimed big bullets, 2 bullet rings, 3 balls
    double shots = 0;  // shots or rings of the current series
    double side = 1;   // the side of the next aimed shot's offset
    double aimdir = 0;
    double walkdir = 0, flip = 1; // flip: the side it circles its target on
    double sndhalfhp = 0, sndtaunt = 0, tauntdelay = 0;

    // The attack tick's gaps between series; they never speed up.
    static constexpr double kAfterAimed = 110, kAfterRings = 42, kAfterBalls = 100, kInSeries = 10, kRingGap = 2;

    // Its health before the base's loop factor, for P players.
    static double health(double players, double loops);

private:
    void decide();
    void attack_tick();
    // The tick's series ended: `gap` frames to the next, unaffected by health.
    void end_series(double gap, double next_attack);
};

// The level's floor drawn over the spiral while the second seat fight runs;
// it also keeps the arena's walls invisible and far shots gone.
class NothingSpiral : public Instance {
    HVX_OBJECT(NothingSpiral, Instance)
public:
    void create() override;
    void step() override;
    void draw() override;

    // Shots farther than this from the view's centre vanish.
    static constexpr double kShotReach = 1000;
};

// The second seat boss's death: 80 frames of blasts, then the arena opens
// and the big portal comes. A player touching it unlocks ROGUE.
class Nothing2Death : public Instance {
    HVX_OBJECT(Nothing2Death, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void on_player(Player& p);

    double hit_id = -1;
    static constexpr double kFrames = 80;

private:
    void finale();
};

// A still piece of the second seat boss, thrown at its death.
class Nothing2Corpse : public Instance {
    HVX_OBJECT(Nothing2Corpse, Instance)
public:
    void create() override;
    double size = 1;
};

// Every wall of the level becomes an invisible one (still solid); walls
// that already are stay as they are.
void walls_to_invisible(World& world, bool run_create);

} // namespace hvx
