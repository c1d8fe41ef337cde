#include "enemies/kinds.h"

#include "engine/fields.h"
#include "world/looks.h"

namespace hvx {

void create_unbuilt(enemy& e) {
    dress_kind(e, e.object_type().name, kEnemyMask);
    e.spr_idle = e.spr_walk = e.sprite_index;
    if (e.max_hp <= 0) e.max_hp = 1;
    e.enemy::create();
}

void UnbuiltEnemy::create() { create_unbuilt(*this); }

HVX_REGISTER(JungleFly)
HVX_REGISTER(JungleBandit)
HVX_REGISTER(MeleeBandit)
HVX_REGISTER(MeleeFake)
HVX_REGISTER(Sniper)
HVX_REGISTER(Crab)
HVX_REGISTER(BoneFish)
HVX_REGISTER(Gator)
HVX_REGISTER(BuffGator)
HVX_REGISTER(Turtle)
HVX_REGISTER(FireBaller)
HVX_REGISTER(SuperFireBaller)
HVX_REGISTER(Salamander)
HVX_REGISTER(Raven)
HVX_REGISTER(LaserCrystal)
HVX_REGISTER(InvLaserCrystal)
HVX_REGISTER(LightningCrystal)
HVX_FIELDS(LaserCrystal, t) { t.flag("explode", &LaserCrystal::explode); }
HVX_FIELDS(InvLaserCrystal, t) { t.flag("explode", &InvLaserCrystal::explode); }
HVX_FIELDS(LightningCrystal, t) { t.flag("explode", &LightningCrystal::explode); }
HVX_REGISTER(Spider)
HVX_REGISTER(InvSpider)
HVX_REGISTER(RhinoFreak)
HVX_REGISTER(ExploFreak)
HVX_REGISTER(Freak)
HVX_REGISTER(Necromancer)
HVX_REGISTER(BecomeTurret)
HVX_REGISTER(SnowBot)
HVX_REGISTER(SnowTank)
HVX_REGISTER(Wolf)
HVX_REGISTER(Guardian)
HVX_REGISTER(CrownGuardian)
HVX_REGISTER(DogGuardian)
HVX_REGISTER(Exploguardian)
HVX_REGISTER(Jock)
HVX_REGISTER(Molefish)
HVX_REGISTER(Molesarge)
HVX_REGISTER(RavenFly)
HVX_REGISTER(becomenemy)

} // namespace hvx
