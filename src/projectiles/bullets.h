#pragma once
// Bullets: small fast shots that fly straight, die on their first hit or
// wall and leave a spark.
#include "projectiles/projectile.h"

namespace hvx {

class hitme;
class Wall;

// What sets the player-side bullets apart; the hit itself is shared.
struct BulletRules {
    double damage;
    double refund;               // bullets RECYCLE GLANDS gives back
    const char* death_spark;     // sprite of the destroy spark; nullptr: the plain one
    bool inframes_on_players_only;
};

// Bullet1 and the kinds that hit as it does. Not an object type of its own:
// each kind names projectile as its parent.
class PlayerBullet : public projectile {
public:
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&) { wall_death(); }

protected:
    virtual const BulletRules& rules() const = 0;
    // Kind, sprite: each kind's creation.
    void make(const char* sprite);
};

class Bullet1 : public PlayerBullet {
    HVX_OBJECT(Bullet1, projectile)
public:
    void create() override { make("sprBullet1"); }

protected:
    const BulletRules& rules() const override;
};

class UltraBullet : public PlayerBullet {
    HVX_OBJECT(UltraBullet, projectile)
public:
    void create() override { make("sprUltraBullet"); }

protected:
    const BulletRules& rules() const override;
};

class HeavyBullet : public PlayerBullet {
    HVX_OBJECT(HeavyBullet, projectile)
public:
    void create() override { make("sprHeavyBullet"); }

protected:
    const BulletRules& rules() const override;
};

class BouncerBullet : public PlayerBullet {
    HVX_OBJECT(BouncerBullet, projectile)
public:
    void create() override { make("sprBouncerBullet"); }
    void step() override;
    void on_wall(Wall& w);

    double bounce = 1; // until the first wall

protected:
    const BulletRules& rules() const override;
};

// HORROR's beam and the hostile horror's shots.
class HorrorBullet : public projectile {
    HVX_OBJECT(HorrorBullet, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_projectile(projectile& other);
    void on_wall(Wall&);
};

// The police bullet.
class ROVUBullet : public projectile {
    HVX_OBJECT(ROVUBullet, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&);
};

// Allies', the spin attack's and the water mine's bullets.
class AllyBullet : public projectile {
    HVX_OBJECT(AllyBullet, projectile)
public:
    void create() override;
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&);
};

// The bouncing pellet of the pop guns and the wave gun. Thin: it flies; its
// hits and walls come with the pellets.
class Bullet2 : public projectile {
    HVX_OBJECT(Bullet2, projectile)
public:
    void create() override;
};

// RECYCLE GLANDS: two bullet hits in three give every Player `amount`
// bullets back, with a casing and a click at the shot.
void recycle_refund(projectile& shot, double amount);

} // namespace hvx
