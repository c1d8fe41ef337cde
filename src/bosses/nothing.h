#pragma once
// The seat boss's first fight: the walker that comes down the hall, its
// beam and the beam's particles, and its death, which ends the run at the
// seat or, with every generator down, opens the way into the next loop.
#include "bosses/bosses.h"

namespace hvx {

class Nothing : public boss_enemy {
    HVX_OBJECT(Nothing, boss_enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_prop(prop& p);
    void on_wall(Wall& wall);

    double walkdir = 270, introwalk = 0, mode = 0, addangle = 0, dmg = 0;
    double wave = 0, footstep = 0, flame = -1, flanim = 0;
    double sndhalfhp = 0, sndtaunt = 0, tauntdelay = 0;
    double voice = 0; // the hurt voice reached: 1 below 70%, 2 below 40%

private:
    void decide();
    void volley();
    void flank_shots(const Instance& t);
};

class NothingBeam : public Instance {
    HVX_OBJECT(NothingBeam, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void draw() override;
    void cleanup() override;
    void on_hitme(hitme& other);

    InstId creator = noone;
    double team = 1, hit_id = -1, charge = 1, disappear = 0, anim = 0;
    // The beam's length: the most it reaches down the hall.
    static constexpr double kMaxLength = 1000;

private:
    void fire();
    void measure();
};

// Whether a beam of `length` px hanging from (x, y) with the beam's mask
// meets a wall; the length is the first for which it does, or the most.
double beam_length(World& w, const NothingBeam& beam);

class NothingBeamChargeParticle : public Instance {
    HVX_OBJECT(NothingBeamChargeParticle, Instance)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    double tx = 0, ty = 0;
};

class NothingBeamParticle : public Instance {
    HVX_OBJECT(NothingBeamParticle, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void animationEnd() override;
    void on_wall(Instance& wall);
};

class NothingBeamHit : public Instance {
    HVX_OBJECT(NothingBeamHit, Instance)
public:
    void create() override;
    void animationEnd() override;
};

class NothingDeath : public Instance {
    HVX_OBJECT(NothingDeath, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;

    double team = 1, hit_id = -1, spr_idle = -1, spr_dead = -1;

private:
    void finale();
};

} // namespace hvx
