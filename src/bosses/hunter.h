#pragma once
// The frozen city's boss: a small hunter on a jet pack. On the ground it
// fires bouncer fans and bullet streams, backs off, dodges and calls the
// police as it loses health; it takes off, leaves the screen and lands by
// the player in a ring of fire. Its death is a tumbling, wall-breaking
// flight that ends in blasts and a body.
#include "bosses/bosses.h"
#include "projectiles/projectile.h"

namespace hvx {

class Wall;

// What the hunter keeps between the ground and the air.
struct HunterFields {
    double z = 0;      // height above the ground, negative upward
    double dodge = 0;  // frames of dash left
    double intro = 0;  // 1 once it has landed the first time
    double spawns = 6; // police calls left
    double sndhalfhp = 0, sndtaunt = 0, tauntdelay = 0;
};

// The damageable numbers of the ground form, carried through the air,
// where nothing can hit it.
struct HunterBody {
    double hp = 0, max_hp = 0, team = 0, size = 1, inframes = 0, last_hit = -1, raddrop = 0, corpse = 1;
    double spr_idle = -1, spr_walk = -1, spr_hurt = -1, spr_dead = -1, spr_chrg = -1, spr_fire = -1;
    double spr_shadow = -1, spr_shadow_x = 0, spr_shadow_y = 0;
    double snd_hurt = -1, snd_dead = -1, index = -1;
};

class LilHunter : public boss_enemy, public HunterFields {
    HVX_OBJECT(LilHunter, boss_enemy)
  public:
    void create() override;
    // Nothing unless killed; the base's death does not run.
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    // Takes to the air (the lift-start animation first); nullptr when it
    // could not change.
    class LilHunterFly* take_off();

    // The fan on a loop: its size and its first angle from the aim.
    static double fan_count(double loops) { return 11 + loops; }
    static double fan_first(double loops) { return -(50 + 10 * loops); }
    static constexpr double kFanRange = 140;

  private:
    void timed_take_off();
    void decide();
    void fan(const Instance& t);
    void stream(const Instance& t);
    void police_call();
};

// The hunter in the air: the same instance with none of its handlers. No
// enemy and not damageable, so the level-clear test leaves it out.
class LilHunterFly : public Instance, public EnemyFields, public HunterFields, public HunterBody {
    HVX_OBJECT(LilHunterFly, Instance)
  public:
    void step() override;
    void animationEnd() override;
    void draw() override;
    // Back to the ground form with every field; nullptr when it could not.
    LilHunter* ground();

    // Heights of the climb that put it out of sight, and its climb and fall.
    static constexpr double kOutOfSight = 64, kTopZ = -160, kRise = 8, kFall = 10;

  private:
    void relocate();
    void land();
};

// The hunter's death flight: it spirals, breaks walls on its first three
// bounces and blows up 15 frames after the fourth, leaving the body.
class LilHunterDie : public projectile {
    HVX_OBJECT(LilHunterDie, projectile)
  public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;
    void on_wall(Wall& wall);

    double trn = 0;     // turn in degrees per frame
    double bounces = 0; // wall bounces so far
    static constexpr double kLastBounce = 4;
};

// The hunter's ring of fire (a landing, the death): 80 shots from its spot.
void hunter_fire_ring(Instance& from, double team, double cause);

} // namespace hvx
