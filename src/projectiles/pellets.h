#pragma once
// Pellets, slugs and flak: heavy shots that slow down, ricochet off walls
// (harder with SHOTGUN SHOULDERS), fade once slow and hit harder at point
// blank; flak bursts into pellets.
#include "engine/fields.h"
#include "projectiles/projectile.h"

namespace hvx {

class Explosion;
class Wall;

// What pellets and slugs share. Not an object type of its own. Alarm 2
// ends the point-blank bonus.
class PelletShot : public projectile {
public:
    void alarm(int n) override;
    void step() override;
    void animationEnd() override;
    virtual void on_hitme(hitme& t) = 0;
    virtual void on_wall(Wall& w) = 0;

    double wallbounce = 0; // speed a bounce adds; it shrinks with each
    double bonus = 0;      // the point-blank damage term
    bool fading = false;   // in its fade; it ends at the fade's end

  protected:
    // Friction, the bounce allowance with and without SHOTGUN SHOULDERS,
    // the bonus and how long it lasts (0: its whole life).
    void make(const char* sprite, double fric, double bounce, double bounce_ss, double bonus_v, double bonus_frames);
    // Its look once slow, and the speed below which it takes it.
    virtual const char* fade_sprite() const = 0;
    virtual bool may_fade() const { return !fading; }
    void renew_bonus();
    // The wall sound: positional, or only when not already playing.
    void ricochet_sound(bool positional);
    // Bounced: keeps `keep` of its speed and gains the allowance.
    void bounce_back(double keep);
    // A small pellet's hit (2 and the bonus, 5 frames spared, a capped
    // push): the shotgun's and the flame shell's are one rule.
    void small_pellet_hit(hitme& t);
};

// The fields every pellet and slug carries.
template <class T> FieldTable<T>& pellet_fields(FieldTable<T>& t) {
    return t.number("wallbounce", &T::wallbounce).number("bonus", &T::bonus).boolean("fading", &T::fading);
}

class Bullet2 : public PelletShot {
    HVX_OBJECT(Bullet2, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall& w) override;

protected:
    const char* fade_sprite() const override { return "sprBullet2Disappear"; }
};

class UltraShell : public PelletShot {
    HVX_OBJECT(UltraShell, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall& w) override;

protected:
    const char* fade_sprite() const override { return "sprUltraShellDisappear"; }
};

// Leaves a flame however it ends.
class FlameShell : public PelletShot {
    HVX_OBJECT(FlameShell, projectile)
public:
    void create() override;
    void step() override;
    void destroy() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall& w) override;

protected:
    const char* fade_sprite() const override { return "sprBullet2Disappear"; }
};

// What the slugs share: their wall and their fade. Not an object type of
// its own.
class SlugShot : public PelletShot {
public:
    // Speed x 0.8 plus the allowance, limited to 18.
    void on_wall(Wall& w) override;

protected:
    bool may_fade() const override;
};

class Slug : public SlugShot {
    HVX_OBJECT(Slug, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;

protected:
    const char* fade_sprite() const override { return "sprSlugDisappear"; }
};

// Traced up to 800 px ahead the frame after it is fired.
class HyperSlug : public SlugShot {
    HVX_OBJECT(HyperSlug, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void on_hitme(hitme& t) override;

protected:
    const char* fade_sprite() const override { return "sprHyperSlugDisappear"; }
};

class HeavySlug : public PelletShot {
    HVX_OBJECT(HeavySlug, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall& w) override;

protected:
    const char* fade_sprite() const override { return "sprHeavySlugDisappear"; }
};

// The police inspector's slug.
class PopoSlug : public SlugShot {
    HVX_OBJECT(PopoSlug, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;

protected:
    const char* fade_sprite() const override { return "sprPopoSlugDisappear"; }
};

// What the flak shells share. Not an object type of its own.
class FlakShot : public projectile {
public:
    void step() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&);
    void on_blast(Explosion&) { instance_destroy(); }

protected:
    void make(const char* sprite, double damage);
};

class FlakBullet : public FlakShot {
    HVX_OBJECT(FlakBullet, projectile)
public:
    void create() override { make("sprFlakBullet", 6); }
    void destroy() override;
};

class SuperFlakBullet : public FlakShot {
    HVX_OBJECT(SuperFlakBullet, projectile)
public:
    void create() override { make("sprSuperFlakBullet", 45); }
    void destroy() override;
};

} // namespace hvx
