#pragma once
// Short-lived effects that only show something: sparks, puffs and flashes
// that play their sprite once and vanish. Each wears "spr" + its name unless
// its creator gives it another sprite; a creator that sets frame alarm 0
// keeps it playing until the alarm instead.
#include "engine/instance.h"

namespace hvx {

// Not an object type of its own: a kind built on it names Instance as its
// parent in HVX_OBJECT.
class OneShot : public Instance {
public:
    void create() override;
    void alarm(int n) override;
    void animationEnd() override;
};

// A one-shot with nothing of its own.
#define HVX_FX_KIND(Name)                                                                                              \
    class Name : public OneShot {                                                                                      \
        HVX_OBJECT(Name, Instance)                                                                                     \
    };

// A one-shot whose creation adds something.
#define HVX_FX_CLASS(Name)                                                                                             \
    class Name : public OneShot {                                                                                      \
        HVX_OBJECT(Name, Instance)                                                                                     \
    public:                                                                                                            \
        void create() override;                                                                                        \
    };

HVX_FX_KIND(PlasmaTrail)
HVX_FX_KIND(FXChestOpen)
HVX_FX_KIND(SmallChestPickup)
HVX_FX_KIND(SmallChestFade)
HVX_FX_KIND(EBulletHit)
HVX_FX_KIND(LightningHit)
HVX_FX_KIND(LightningSpawn)
HVX_FX_KIND(HitWarning)
HVX_FX_KIND(ReviveFX)
HVX_FX_KIND(Deflect)
HVX_FX_KIND(MeleeHitWall)
HVX_FX_KIND(DiscTrail)
HVX_FX_KIND(DiscBounce)
HVX_FX_KIND(DiscDisappear)
HVX_FX_KIND(LaserCharge)

HVX_FX_CLASS(RadEat)            // at its sprite's own speed; the taker gives the sprite
HVX_FX_CLASS(ThrowHit)          // random angle, at its sprite's own speed
HVX_FX_CLASS(BulletHit)         // random angle
HVX_FX_CLASS(ImpactWrists)      // random angle
HVX_FX_CLASS(ScorpionBulletHit) // random angle, a small push, a random speed
HVX_FX_CLASS(FishBoost)         // random angle, a random speed
HVX_FX_CLASS(AllyDamage)        // a push of 2
HVX_FX_CLASS(Breath)            // faint
HVX_FX_CLASS(HealFX)            // rises
HVX_FX_CLASS(Bubble)            // pushed upward
HVX_FX_CLASS(GunGun)            // drawn over most things
HVX_FX_CLASS(Curse)             // rises and drifts
HVX_FX_CLASS(ExploderExplo)     // a ring of smoke and a shake
HVX_FX_CLASS(ROVUPortalCharge)  // a still frame until its creator's alarm

// A puff; chests, props and enemies are changed into it in place so that
// they vanish, keeping their look: it then plays that look out.
class Wind : public OneShot {
    HVX_OBJECT(Wind, Instance)
public:
    void step() override;
};

// Acid left by dying scorpions and rats: slides to a stop.
HVX_FX_CLASS(AcidStreak)

// Stops dead at walls.
class BloodStreak : public OneShot {
    HVX_OBJECT(BloodStreak, Instance)
public:
    void create() override;
    void on_wall(Instance& wall);
};

// Bounces off walls; nothing in the running game makes it.
class SmokeOLD : public OneShot {
    HVX_OBJECT(SmokeOLD, Instance)
public:
    void create() override;
    void on_wall(Instance& wall);
};

// Sits on its creator (a player) every end step.
class StrongSpiritRefill : public OneShot {
    HVX_OBJECT(StrongSpiritRefill, Instance)
public:
    void endStep() override;
    InstId creator = noone;
};

// Sits on the first player every end step.
class RobotEat : public OneShot {
    HVX_OBJECT(RobotEat, Instance)
public:
    void endStep() override;
};

// The creator sets its sprite, speed, angle and depth; it sits on the
// creator every end step, one depth step in front of it.
class AnimParticle : public OneShot {
    HVX_OBJECT(AnimParticle, Instance)
public:
    void create() override;
    void endStep() override;
    InstId creator = noone;
};

} // namespace hvx
