#pragma once
// Blasts: short-lived areas that hurt everything they overlap, frame after
// frame, for one play of their animation. They hurt by team like shots but
// are no projectiles, so arcs and shields never act on them. Whatever reacts
// to an `Explosion` reacts to every member of its family; `MeatExplosion`
// and `PlasmaImpact` stand outside it.
#include "engine/fields.h"
#include "projectiles/projectile.h"

namespace hvx {

class hitme;
class Wall;

// What every blast carries. Not an object type of its own.
class BlastBody : public Instance {
public:
    void animationEnd() override { instance_destroy(); }

    double hit_id = -1;
    TeamId team = team::all;
    double dmg = 0;
    double ang = 0, dir = 0, c = 0; // working values of the creation

protected:
    // A puff of kind T from the blast's centre.
    template <class T> void puffs(int n, double lo, double hi) {
        World& w = world();
        for (int i = 0; i < n; ++i) puff<T>(w, x, y, w.rand.random(360), w.rand.random_range(lo, hi));
    }
    void dust_ring(int n, double spd);
    // The blast's centre lies on the floor: a scorch there.
    void scorch();
    // Moves `by` px straight away from (ox, oy); coincident centres part
    // in a random direction.
    void part_from(double ox, double oy, double by);
};

// The fields every blast carries; the working values of its creation are none.
template <class T> FieldTable<T>& blast_fields(FieldTable<T>& t) {
    return t.asset("hit_id", &T::hit_id).number("team", &T::team, -1, 3).number("dmg", &T::dmg);
}

class Explosion : public BlastBody {
    HVX_OBJECT(Explosion, Instance)
public:
    void create() override;
    // Every frame of overlap.
    virtual void on_hitme(hitme& t);
    void on_wall(Wall& w);
    virtual void on_blast(Explosion& other);

protected:
    // The family's creation: `sprite` its look, `extras` the crown's blasts.
    void make(const char* sprite, bool extras);
    // The heavy members' hit: the mark, their damage and a push of 6.
    void heavy_hit(hitme& t);
};

// The small blast around rockets and cluster bomblets: less smoke, no
// scorch, no crown extras.
class SmallExplosion : public Explosion {
    HVX_OBJECT(SmallExplosion, Explosion)
public:
    void create() override;
    void on_blast(Explosion& other) override;
};

// The toxic blast.
class GreenExplosion : public Explosion {
    HVX_OBJECT(GreenExplosion, Explosion)
public:
    void create() override;
    void on_hitme(hitme& t) override { heavy_hit(t); }
};

// The police blast: twice the smoke, cancels foreign shots but grenades.
class PopoExplosion : public Explosion {
    HVX_OBJECT(PopoExplosion, Explosion)
public:
    void create() override;
    void on_hitme(hitme& t) override { heavy_hit(t); }
    void on_projectile(projectile& shot);
};

// The blood blast of the player side; it sets nothing off.
class MeatExplosion : public BlastBody {
    HVX_OBJECT(MeatExplosion, Instance)
public:
    void create() override;
    void on_hitme(hitme& t);
    void on_projectile(projectile& shot);
    void on_meat(MeatExplosion& other);
};

// The sprite numbers that name the small and the police blast as a killer.
inline constexpr double kSprSmallExplosion = 223, kSprPopoExplo = 202;

} // namespace hvx
