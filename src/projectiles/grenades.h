#pragma once
// Grenades: shots with a fuse that bounce or stick, flash before the end and
// burst into something bigger. `Grenade` is the base of the family that
// melee arcs bat; `ToxicGrenade` behaves as a sticky one but stands alone.
#include "engine/fields.h"
#include "projectiles/projectile.h"
#include "render/snd.h"

namespace hvx {

class Explosion;
class Wall;

// What the grenade family and the toxic grenade share. Not an object type
// of its own. Alarm 0 is the fuse, alarm 1 the brake.
class GrenadeShot : public projectile {
public:
    void alarm(int n) override;
    void animationEnd() override { frame_hold(); }
    void draw() override;
    virtual void on_hitme(hitme& t);
    virtual void on_wall(Wall& w);
    void on_blast(Explosion&) { instance_destroy(); }

    double sticky = 0;   // sticks to walls and targets, bursts into three blasts
    double flash_at = 10; // the fuse flashes with this many frames left; 0 never
    double offx = 0, offy = 0; // where on a target a sticky one sits

protected:
    // Grenade's creation: the fuse, the brake, the sticking spot.
    void base_create();
    virtual void brake();
    // Stops on the target and rides along.
    void ride(hitme& t);
    void stick_to_wall();
    // Wall contact of a bouncing grenade: `keep` of its speed.
    void bounce_off(double keep, SoundId snd);
    // Hurt: sound, damage, the inframes given (none when 0), plain knock-back.
    void strike(hitme& t, double damage, double inframes, double push);
    // A Player with inframes lets it pass.
    static bool passes(const hitme& t);
};

// The fields the grenade family and the toxic grenade carry.
template <class T> FieldTable<T>& grenade_fields(FieldTable<T>& t) {
    return t.flag("sticky", &T::sticky)
        .number("flash_at", &T::flash_at, 0, kAnyNumber)
        .number("offx", &T::offx)
        .number("offy", &T::offy);
}

class Grenade : public GrenadeShot {
    HVX_OBJECT(Grenade, projectile)
public:
    void create() override;
    void destroy() override;
};

// Pulls what is near once braked, and flies on through what it kills.
class UltraGrenade : public Grenade {
    HVX_OBJECT(UltraGrenade, Grenade)
public:
    void create() override;
    void step() override;
    void destroy() override;
    void on_hitme(hitme& t) override;

    double attract = 0, raddrop = 8;

protected:
    void brake() override;
};

class HeavyGrenade : public Grenade {
    HVX_OBJECT(HeavyGrenade, Grenade)
public:
    void create() override;
    void destroy() override;
    void on_hitme(hitme& t) override;
};

// The bomblets of shotguns, rifles and cluster grenades.
class SmallGrenade : public Grenade {
    HVX_OBJECT(SmallGrenade, Grenade)
public:
    void create() override;
    void destroy() override;
    void draw() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall&) override { instance_destroy(); }

protected:
    void brake() override;
};

class BloodGrenade : public Grenade {
    HVX_OBJECT(BloodGrenade, Grenade)
public:
    void create() override;
    void destroy() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall&) override { instance_destroy(); }

protected:
    void brake() override;
};

// Traced along its course the frame after it is fired; it bursts 2 frames later.
class HyperGrenade : public Grenade {
    HVX_OBJECT(HyperGrenade, Grenade)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;
    void on_hitme(hitme& t) override;
};

// Bursts into small grenades, not into a blast.
class ClusterNade : public Grenade {
    HVX_OBJECT(ClusterNade, Grenade)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;
    void on_hitme(hitme& t) override;
};

// The police grenade: it rolls through everyone and charges at rest.
class PopoNade : public Grenade {
    HVX_OBJECT(PopoNade, Grenade)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void destroy() override;
    void on_hitme(hitme& t) override { mark_last_hit(t); }
    void on_wall(Wall&) override;

protected:
    void brake() override;
};

// Drops flames once braked and bursts into more.
class Flare : public Grenade {
    HVX_OBJECT(Flare, Grenade)
public:
    void create() override;
    void step() override;
    void destroy() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall&) override { instance_destroy(); }

protected:
    void brake() override { friction = 0.3; }
};

// The party gun's ball: confetti, harmless but for its hit.
class ConfettiBall : public Grenade {
    HVX_OBJECT(ConfettiBall, Grenade)
public:
    void create() override;
    void step() override;
    void destroy() override;
    void draw() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall&) override { instance_destroy(); }

    double col = 0;

protected:
    void brake() override { friction = 0.3; }
};

class ToxicGrenade : public GrenadeShot {
    HVX_OBJECT(ToxicGrenade, projectile)
public:
    void create() override;
    void destroy() override;
    void on_hitme(hitme& t) override;

protected:
    void brake() override;
};

} // namespace hvx
