#pragma once
// Plasma wears down as it hurts: damage scales with the ball's size, and
// each hit or wall contact shrinks it; big balls split, small ones end in an
// impact blast. Sizes are kept in whole tenths, so a ball that shrank from
// 1.0 three times by 0.2 is exactly 0.4.
#include "projectiles/blasts.h"

namespace hvx {

class Wall;

// What the plasma balls share. Not an object type of its own. The size is
// the x-scale; the y-scale follows it.
class PlasmaShot : public projectile {
public:
    void step() override;
    void animationEnd() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&);

    // The size now, and the size changed by `by`, kept in tenths.
    double size() const { return image_xscale; }
    void resize(double by);

protected:
    enum class Rounding { nearest, down };
    struct Rules {
        const char* sprite;
        ProjectileKind typ;
        double dmg;
        bool brain_grows;  // LASER BRAIN adds 0.2 to the size
        double launch_speed; // at the end of the launch animation
        double dies_at;    // at this size or below
        Rounding rounding;
        double shrink_hit; // while the target lives
        bool needs_clear_target; // only a target without inframes is hurt, and gets 5
        bool marks_first, marks_everyone;
        bool wall_dust;
        int trails;
        double trail_odds; // each trail 1 in this many frames
        double trail_spread;
        const char* trail_sprite; // nullptr: the plain trail
    };
    virtual const Rules& rules() const = 0;
    void make();
    // The split of the big balls: n children of kind T from the previous
    // frame's spot, then walls cleared and nearby statues broken.
    template <class T> void split(int n, double statue_reach);
};

class PlasmaBall : public PlasmaShot {
    HVX_OBJECT(PlasmaBall, projectile)
public:
    void create() override { make(); }
    void destroy() override;

protected:
    const Rules& rules() const override;
};

// The police shielder's plasma.
class PopoPlasma : public PlasmaShot {
    HVX_OBJECT(PopoPlasma, projectile)
public:
    void create() override { make(); }
    void destroy() override;

protected:
    const Rules& rules() const override;
};

class PlasmaBig : public PlasmaShot {
    HVX_OBJECT(PlasmaBig, projectile)
public:
    void create() override { make(); }
    void destroy() override;

protected:
    const Rules& rules() const override;
};

class PlasmaHuge : public PlasmaShot {
    HVX_OBJECT(PlasmaHuge, projectile)
public:
    void create() override { make(); }
    void destroy() override;

protected:
    const Rules& rules() const override;
};

// The small blast plasma ends in; no member of the blast family.
class PlasmaImpact : public BlastBody {
    HVX_OBJECT(PlasmaImpact, Instance)
public:
    void create() override;
    void on_hitme(hitme& t);
};

// A slow ball of impacts that clears its way through walls.
class Devastator : public projectile {
    HVX_OBJECT(Devastator, projectile)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void destroy() override;
    void on_hitme(hitme& t);
    void on_wall(Wall&);
};

} // namespace hvx
