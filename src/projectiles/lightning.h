#pragma once
// Lightning: a chain of short segments built all at once, each made by the
// one before, jittered and bent toward the nearest foe, turning back at
// walls. A segment stands at its end and is drawn back toward its start.
#include "engine/fields.h"
#include "projectiles/projectile.h"

namespace hvx {

class Wall;

// What the two chains share. Not an object type of its own. Alarm 0 lays
// the chain from this segment on; a removed segment lays nothing.
class LightningShot : public projectile {
public:
    void alarm(int n) override;
    void animationEnd() override { instance_destroy(); }
    void draw() override;
    virtual void on_hitme(hitme& t) = 0;

    double ammo = 0;    // segments still to build
    InstId dir = noone; // the foe the segment bends toward

protected:
    // Under water a new segment builds nothing: it shocks everything on
    // screen and is gone.
    void discharge(bool spares_hurt);
    // Places this segment's end; the next segment, or nullptr at the end.
    virtual LightningShot* lay() = 0;
    // The new direction from the start: the aim jittered, bent toward the
    // nearest Foe within reach of the start.
    template <class Foe> double bend();
    // The segment as laid: drawn back to its start; the next one of `kind`
    // when `more`, else the end flash.
    LightningShot* finish(const TypeInfo& kind, bool more);
    // The next segment at the end, carrying this one's state.
    LightningShot* next_segment(const TypeInfo& kind);
    void make(double brain_speed);
};

// The fields both chains carry.
template <class T> FieldTable<T>& lightning_fields(FieldTable<T>& t) {
    return t.number("ammo", &T::ammo).number("dir", &T::dir);
}

class Lightning : public LightningShot {
    HVX_OBJECT(Lightning, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;

protected:
    LightningShot* lay() override;
};

// The crystals' lightning: it bends toward players and stops at walls.
class EnemyLightning : public LightningShot {
    HVX_OBJECT(EnemyLightning, projectile)
public:
    void create() override;
    void on_hitme(hitme& t) override;

protected:
    LightningShot* lay() override;
};

// The lightning cannon's ball, shedding hidden chains.
class LightningBall : public projectile {
    HVX_OBJECT(LightningBall, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void destroy() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    double snd = -1;
};

// A chain of kind T fired from (x, y) along `angle`: its first segment is
// laid at once and hidden. The first segment, or nullptr when none is left
// (under water).
LightningShot* fire_chain(World& w, const TypeInfo& kind, double x, double y, double angle, double ammo,
                          TeamId team, double hit_id, InstId creator);
inline LightningShot* start_lightning(World& w, double x, double y, double angle, double ammo, TeamId team,
                                      double hit_id, InstId creator) {
    return fire_chain(w, Lightning::static_type(), x, y, angle, ammo, team, hit_id, creator);
}

// The sprite number that names the underwater discharge as a killer.
inline constexpr double kSprWaterLightning = 1658;

} // namespace hvx
