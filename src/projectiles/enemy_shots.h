#pragma once
// The shots enemies and bosses fire: slow enough to dodge, slowed further by
// EUPHORIA, and kept by the player guards from landing all at once. All
// their random draws come from the runtime's own source.
#include "projectiles/projectile.h"

namespace hvx {

class hitme;
class Wall;

// What sets the plain enemy bullets apart; their hit is shared.
struct EnemyBulletRules {
    ProjectileKind typ;
    double dmg;
    bool slowed_on_any_team; // else EUPHORIA slows team 1 only
    double player_push;      // radial on a Player; others get plain 4
    const char* hit_spark;   // a BulletHit in this sprite on a hit; nullptr none
    const TypeInfo& (*death_spark)();
    const char* death_sprite; // nullptr: the spark's own
    const char* sprite;
};

// EnemyBullet1 and the kinds that fly and hit as it does. Not an object
// type of its own.
class EnemyBulletShot : public projectile {
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&) { wall_death(); }

protected:
    virtual const EnemyBulletRules& rules() const = 0;
};

class EnemyBullet1 : public EnemyBulletShot {
    HVX_OBJECT(EnemyBullet1, projectile)
protected:
    const EnemyBulletRules& rules() const override;
};

// The scorpions' bullet: an EnemyBullet1 that arcs destroy.
class EnemyBullet2 : public EnemyBullet1 {
    HVX_OBJECT(EnemyBullet2, EnemyBullet1)
protected:
    const EnemyBulletRules& rules() const override;
};

// The police captain's glowing shot. It bursts into eight rings of police
// bullets on the enemies' side, however it was deflected.
class LastBall : public EnemyBullet1 {
    HVX_OBJECT(LastBall, EnemyBullet1)
public:
    void destroy() override;

protected:
    const EnemyBulletRules& rules() const override;
};

// The second seat boss's thrown ball: come to rest, it aims, sprays and
// bursts (bosses/nothing2.cpp, with the boss).
class Halvorax2Ball : public EnemyBullet1 {
    HVX_OBJECT(Halvorax2Ball, EnemyBullet1)
public:
    void create() override;
    void step() override;
    void destroy() override;

    double timeout = 0; // frames spent at rest
    double angle = 0;   // the spray's direction

    // Frames at rest it aims for; the spray starts after.
    static constexpr double kAim = 15;
    // It bursts once `timeout` exceeds this.
    static double burst_after(double loops) { return 40 + 10 * loops; }

protected:
    const EnemyBulletRules& rules() const override;
};

// The snipers' and snow tanks' fast bullet.
class EnemyBullet4 : public EnemyBulletShot {
    HVX_OBJECT(EnemyBullet4, projectile)
protected:
    const EnemyBulletRules& rules() const override;
};

class Fireball : public EnemyBulletShot {
    HVX_OBJECT(Fireball, projectile)
protected:
    const EnemyBulletRules& rules() const override;
};

// The area-5 boss's bouncing bullet; the boss sets `hit_id` and `team`.
class LHBouncer : public projectile {
    HVX_OBJECT(LHBouncer, projectile)
public:
    void create() override;
    void step() override { image_angle += rot; }
    void alarm(int n) override;
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    double bounce = 0, rot = 0;
};

// The enemy pellet: it slows, fades below speed 6 and bounces off walls.
class EnemyBullet3 : public projectile {
    HVX_OBJECT(EnemyBullet3, projectile)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    bool fading = false;
};

// The buff gator's flak: it bursts into 16 pellets when it stops.
class EnemyFlak : public projectile {
    HVX_OBJECT(EnemyFlak, projectile)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&) { instance_destroy(); }
};

class ExploguardianBullet : public projectile {
    HVX_OBJECT(ExploguardianBullet, projectile)
public:
    void create() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&) { wall_death(); }
};

// The guardians' orb: harmless and held in place while it spawns.
class GuardianBullet : public projectile {
    HVX_OBJECT(GuardianBullet, projectile)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void destroy() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&) { instance_destroy(); }

    // Skips the spawn: the rings of a big orb's burst are in flight at once.
    void fly();
};

class BigGuardianBullet : public projectile {
    HVX_OBJECT(BigGuardianBullet, projectile)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void destroy() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&) { instance_destroy(); }
};

// The mother boss's toxic shot, trailing gas.
class MomProjectile : public projectile {
    HVX_OBJECT(MomProjectile, projectile)
public:
    void create() override;
    void step() override;
    void destroy() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&) { instance_destroy(); }
};

} // namespace hvx
