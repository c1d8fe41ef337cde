#pragma once
// Bolts: long fast shots that arcs destroy. They leave a streak, stick in
// walls and linger there harmless, and either stop in a sturdy target (the
// bolt stays in it) or pass clean through a weak one. BOLT MARROW pulls
// them onto nearby enemies. The disc bounces and, once clear of its firer,
// cuts every side.
#include "engine/fields.h"
#include "projectiles/projectile.h"

namespace hvx {

class Wall;

// What the bolts share. Not an object type of its own. Alarm 0 ends a bolt
// that lingers, alarm 1 takes its live flag.
class BoltShot : public projectile {
public:
    void alarm(int n) override;
    void step() override;
    void endStep() override;
    void animationEnd() override { frame_hold(); }
    virtual void on_hitme(hitme& t) = 0;
    virtual void on_wall(Wall& w);

    InstId target = noone;

protected:
    struct Rules {
        const char* sprite;
        double friction;
        double marrow;      // BOLT MARROW's reach; 0 none
        bool marrow_live;   // only while live
        const char* trail;  // the trail's sprite; nullptr the plain one
        double trail_thickness;
        double linger;      // frames it stays in a wall
        bool far_sound;     // the wall sound through the far-reaching service
    };
    virtual const Rules& rules() const = 0;
    void make();
    // Whether it may still hurt: flying (or, for Bolt and UltraBolt, live).
    virtual bool live() const { return speed > 0; }
    // Stops in the wall it met: the sound, the contact, the puff, the linger.
    void stop_in_wall();
    // The stuck bolt that follows `t`, drawn in `sprite` (nullptr: its own).
    void stick(const hitme& t, const char* sprite);
    // The enemy BOLT MARROW pulls it onto, or nullptr.
    virtual const Instance* marrow_target() const;
    // Stops in a target of 10 hp or more for 20 and sticks; a weaker one
    // without inframes takes 10 and it flies on.
    void stick_or_pass(hitme& t, bool clamped);
    // The trail it left this frame, if it moved.
    Instance* lay_trail();
};

// The fields every bolt carries.
template <class T> FieldTable<T>& bolt_fields(FieldTable<T>& t) {
    return t.number("target", &T::target);
}

// `damage` is its live flag: 0 from the frame after it sticks in a wall.
class Bolt : public BoltShot {
    HVX_OBJECT(Bolt, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;

protected:
    const Rules& rules() const override;
    bool live() const override { return damage == 1; }
};

// A bolt with a trail of cycling colour that looks back for walls it
// passed through. Nothing fires it.
class RainbowBolt : public BoltShot {
    HVX_OBJECT(RainbowBolt, projectile)
public:
    void create() override;
    void step() override;
    void endStep() override;
    void on_hitme(hitme& t) override;

    double col = 0; // the trail's hue, 0-255

protected:
    const Rules& rules() const override;
};

// Bores through walls while fast; ends after 300 frames.
class UltraBolt : public BoltShot {
    HVX_OBJECT(UltraBolt, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall& w) override;

protected:
    const Rules& rules() const override;
    bool live() const override { return damage == 1; }
};

class HeavyBolt : public BoltShot {
    HVX_OBJECT(HeavyBolt, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;

protected:
    const Rules& rules() const override;
    const Instance* marrow_target() const override;
};

// Steers toward the nearest enemy it sees.
class Seeker : public BoltShot {
    HVX_OBJECT(Seeker, projectile)
public:
    void create() override;
    void step() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall& w) override;

    double boost = 0; // 1 with BOLT MARROW

protected:
    const Rules& rules() const override;
};

// Releases gas however it ends.
class ToxicBolt : public BoltShot {
    HVX_OBJECT(ToxicBolt, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;
    void on_hitme(hitme& t) override;

protected:
    const Rules& rules() const override;
};

class Splinter : public BoltShot {
    HVX_OBJECT(Splinter, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;
    void on_wall(Wall& w) override;

protected:
    const Rules& rules() const override;
};

// A bolt stuck in its target: it follows it and goes with it. No shot.
class BoltStick : public Instance {
    HVX_OBJECT(BoltStick, Instance)
public:
    void create() override;
    void step() override;

    InstId target = noone;
};

// The saw disc: friendly to its firer only until it is 24 px away.
class Disc : public projectile {
    HVX_OBJECT(Disc, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    double dist = 0; // frames lived
};


} // namespace hvx
