#pragma once
// Melee arcs: short-lived shots a swing or stab leaves before the wielder.
// Each lives one play of its animation, hurts a foe at most once per 5
// frames, acts on foreign shots by their kind, bats or blows up grenades and
// never enters a wall.
#include "engine/fields.h"
#include "projectiles/projectile.h"

namespace hvx {

class GrenadeShot;
class Wall;

// What every arc shares. Not an object type of its own.
class ArcShot : public projectile {
public:
    void animationEnd() override { instance_destroy(); }
    virtual void on_hitme(hitme& t);
    virtual void on_wall(Wall& w);
    void on_projectile(projectile& shot);
    void on_grenade(GrenadeShot& g);

    double walled = 0;   // 1 once it has met a wall
    double guitar = 0;   // 1 on the guitar's arc: guitar sounds
    double longarms = 0; // the launch-speed bonus of LONG ARMS

protected:
    enum class Knock { capped, plain };
    enum class LastHit { written, none, mark_first, players_only };
    enum class OnGrenade { bat, destroy, none };
    enum class OnDeflectable { take_over, destroy, turn, send_back };
    enum class OnWall { spark, sound, step_back };
    struct Rules {
        const char* sprite;
        double image_speed, image_speed_brain; // the second with LASER BRAIN; 0 none
        double friction;
        double damage; // 0: the `dmg` field
        double factor; // times the damage
        Knock knock;
        double knock_k;
        double shake;
        LastHit last_hit;
        OnGrenade grenade;
        OnDeflectable deflectable;
        OnWall wall;
        bool breaks_walls;
        bool hurt_sprite_test; // instead of the inframes test, and no inframes given
    };
    virtual const Rules& rules() const = 0;
    // The arc's creation, with or without the projectile base's.
    void make(bool base);
    // The hit record of a foe that may be hurt now.
    virtual void strike(hitme& t);
    virtual double damage_now() const;
    void play_guitar();
};

// The fields every arc carries.
template <class T> FieldTable<T>& arc_fields(FieldTable<T>& t) {
    return t.flag("walled", &T::walled).flag("guitar", &T::guitar).number("longarms", &T::longarms);
}

class Slash : public ArcShot {
    HVX_OBJECT(Slash, projectile)
public:
    void create() override;

protected:
    const Rules& rules() const override;
    void strike(hitme& t) override;
};

class UltraSlash : public Slash {
    HVX_OBJECT(UltraSlash, Slash)
public:
    void create() override;

protected:
    const Rules& rules() const override;
};

// Starts a lightning chain at whatever foe it touches.
class LightningSlash : public Slash {
    HVX_OBJECT(LightningSlash, Slash)
public:
    void create() override;
    void on_hitme(hitme& t) override;

protected:
    const Rules& rules() const override;
};

// Bursts a blood blast on a hit; a swing that meets no foe costs 1 hp.
class BloodSlash : public Slash {
    HVX_OBJECT(BloodSlash, Slash)
public:
    void create() override;
    void animationEnd() override;
    void on_hitme(hitme& t) override;

    double hitted = 0;

protected:
    const Rules& rules() const override;
    void strike(hitme& t) override;
};

class EnergySlash : public Slash {
    HVX_OBJECT(EnergySlash, Slash)
public:
    void create() override;

protected:
    const Rules& rules() const override;
};

// Digs through the walls it meets.
class EnergyHammerSlash : public Slash {
    HVX_OBJECT(EnergyHammerSlash, Slash)
public:
    void create() override;
    void on_wall(Wall& w) override;

protected:
    const Rules& rules() const override;
};

class Shank : public ArcShot {
    HVX_OBJECT(Shank, projectile)
public:
    void create() override;

protected:
    const Rules& rules() const override;
};

class EnergyShank : public ArcShot {
    HVX_OBJECT(EnergyShank, projectile)
public:
    void create() override;

protected:
    const Rules& rules() const override;
};

// Enemy melee: its firer sets `hit_id`, `team`, `damage` and motion.
class EnemySlash : public ArcShot {
    HVX_OBJECT(EnemySlash, projectile)
public:
    void create() override;

protected:
    const Rules& rules() const override;
    double damage_now() const override;
};

// A shock wave that sends shots back where they came from. Nothing
// creates it.
class GuardianDeflect : public ArcShot {
    HVX_OBJECT(GuardianDeflect, projectile)
public:
    void create() override;

protected:
    const Rules& rules() const override;
};

// SHARP TEETHS' bite: it follows its target and bites at its end.
class SharpTeeth : public projectile {
    HVX_OBJECT(SharpTeeth, projectile)
public:
    void create() override;
    void endStep() override;
    void animationEnd() override;

    InstId target = noone;
};

} // namespace hvx
