#pragma once
// Short-lived effects that shots, enemies, pickups and the camera create
// and place. Thin: each plays and vanishes once the effects are built.
#include "engine/instance.h"
#include "world/ambient_fx.h"

namespace hvx {

HVX_KIND(Shell, Instance)
HVX_KIND(BulletHit, Instance)
HVX_KIND(EBulletHit, Instance)
HVX_KIND(ScorpionBulletHit, Instance)
HVX_KIND(BoltTrail, Instance)
HVX_KIND(Bubble, Instance)
HVX_KIND(Curse, Instance)
HVX_KIND(ThrowHit, Instance)
HVX_KIND(GunGun, Instance)
HVX_KIND(Scorch, Instance)
HVX_KIND(Scorchmark, Instance)
HVX_KIND(GroundFlame, Instance)
HVX_KIND(Feather, Instance)
HVX_KIND(PlasmaTrail, Instance)
HVX_KIND(LightningHit, Instance)
HVX_KIND(LightningSpawn, Instance)
HVX_KIND(BloodStreak, Instance)
HVX_KIND(AcidStreak, Instance)
HVX_KIND(Confetti, Instance)
HVX_KIND(ExploderExplo, Instance)
HVX_KIND(HitWarning, Instance)
HVX_KIND(ReviveFX, Instance)
HVX_KIND(Deflect, Instance)
HVX_KIND(MeleeHitWall, Instance)
HVX_KIND(DiscTrail, Instance)
HVX_KIND(DiscBounce, Instance)
HVX_KIND(DiscDisappear, Instance)
HVX_KIND(LaserCharge, Instance)
HVX_KIND(HealFX, Instance)
HVX_KIND(BlueFlame, Instance)
HVX_KIND(MeltSplat, Instance) // where MELTING blew up a body
HVX_KIND(RobotEat, Instance)  // ROBOT eating a weapon
// A one-shot animation that follows its `creator`.
class AnimParticle : public Instance {
    HVX_OBJECT(AnimParticle, Instance)
public:
    InstId creator = noone;
};
HVX_KIND(SnowFlake, Instance)
HVX_KIND(RainDrop, Instance)
HVX_KIND(FishBoost, Instance) // the boosting FISH's bubble trail
// The STRONG SPIRIT halo coming back; it follows `creator`.
class StrongSpiritRefill : public Instance {
    HVX_OBJECT(StrongSpiritRefill, Instance)
public:
    InstId creator = noone;
};

} // namespace hvx
