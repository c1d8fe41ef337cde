#pragma once
// The scrapyard's boss: a robot dog that sleeps on 3-3 until the player has
// watched it from close by (or shot it), then spins bullet spirals, launches
// homing missiles and stomps about. Its death blast scatters six scrap parts,
// one of which opens the exit.
#include "bosses/bosses.h"

namespace hvx {

class Wall;

// The dog asleep: a prop that the level-clear test counts.
class BecomeScrapBoss : public becomenemy {
    HVX_OBJECT(BecomeScrapBoss, becomenemy)
  public:
    void create() override;
    void step() override;
    // Wakes: the fighting form, no corpse and no rads.
    void destroy() override;
    void on_wall(Wall& wall);

    double timer = 0; // frames the nearest player was in sight

    // Sight frames and nearness that wake it.
    static constexpr double kWakeTimer = 150, kWakeRange = 160;
};

class ScrapBoss : public boss_enemy {
    HVX_OBJECT(ScrapBoss, boss_enemy)
  public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall& wall);

    double turn = 1; // the spiral's direction, +1 or -1
    double sndhalfhp = 0, sndtaunt = 0, tauntdelay = 0;
    // The normal looks, and the spin's: its wind-up, its end and the hurt
    // flash while firing.
    double spr_idle_normal = -1, spr_hurt_normal = -1;
    double spr_spin_start = -1, spr_spin_end = -1, spr_fire_hurt = -1;

    // Volleys of a spin at this health: ceil of the result.
    static double spin_ammo(double hp, double max_hp) { return 10 + 10 * (1 - hp / max_hp); }

  private:
    void decide();
    void volley();
};

class ScrapBossMissile : public enemy {
    HVX_OBJECT(ScrapBossMissile, enemy)
  public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_wall(Wall& wall);

    // Frames between its shots on a loop; none on loop 0.
    static double fire_interval(double loops) { return loops > 0 ? std::max(1.0, 12 - loops) : -1; }
    // A hurt missile blows up this long after its flash ends.
    static constexpr double kFuse = 50;
};

// The dog's death blast (and VIZ OZI's): blasts for 50 frames, then the big
// one and the scrap parts.
class BigDogExplo : public Instance {
    HVX_OBJECT(BigDogExplo, Instance)
  public:
    void create() override;
    void step() override;
    void alarm(int n) override;

    double size = 3;
    static constexpr double kLife = 50;

  private:
    void finale();
};

// A flying piece of the dog: it bounces, hurts what it hits while fast, and
// may open the exit.
class ScrapBossCorpse : public Instance {
    HVX_OBJECT(ScrapBossCorpse, Instance)
  public:
    void create() override;
    void alarm(int n) override;
    void on_wall(Wall& wall);
    void on_hitme(hitme& h);

    double size = 2;
    // Frames from its throw to its exit check.
    static constexpr double kExitDelay = 90;
};

} // namespace hvx
