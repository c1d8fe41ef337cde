#pragma once
// Beams: traced along their whole length in the frame they are fired and
// again every 2 frames while they fade, hurting everything under their body
// in every frame. The beam stands at its far end; `xstart`, `ystart` is where
// it was fired from.
#include "engine/fields.h"
#include "projectiles/projectile.h"

namespace hvx {

class Wall;

// What the two beams share. Not an object type of its own. Alarm 0 traces.
class BeamShot : public projectile {
public:
    void alarm(int n) override;
    void step() override;
    void draw() override;
    void on_hitme(hitme& t);

    // Steps 2 px at a time from the present end until the body meets a wall,
    // or a damageable thing once past the first 16 steps, or 161 steps.
    void trace();

    double img = 0; // frame of the start and end sprites

protected:
    struct Look {
        const char* start;
        const char* end;
        double thickness, thickness_brain; // the second with LASER BRAIN; 0 none
        double damage;
    };
    virtual const Look& look() const = 0;
    void make();
};

// The fields both beams carry.
template <class T> FieldTable<T>& beam_fields(FieldTable<T>& t) {
    return t.number("img", &T::img);
}

class Laser : public BeamShot {
    HVX_OBJECT(Laser, projectile)
public:
    void create() override { make(); }

protected:
    const Look& look() const override;
};

// The crystals' and shielders' beam.
class EnemyLaser : public BeamShot {
    HVX_OBJECT(EnemyLaser, projectile)
public:
    void create() override { make(); }

protected:
    const Look& look() const override;
};

// The laser cannon's charge: it sits ahead of its firer, grows, and fires a
// beam a tick.
class LaserCannon : public projectile {
    HVX_OBJECT(LaserCannon, projectile)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void on_hitme(hitme& t);

    double ammo = 0, time = 0;
};

} // namespace hvx
