#include "enemies/kinds.h"

#include "world/looks.h"

namespace hvx {

void create_unbuilt(enemy& e) {
    dress_kind(e, e.object_type().name, kEnemyMask);
    e.spr_idle = e.spr_walk = e.sprite_index;
    if (e.max_hp <= 0) e.max_hp = 1;
    e.enemy::create();
}

void UnbuiltEnemy::create() { create_unbuilt(*this); }

HVX_REGISTER(MeleeBandit)
HVX_REGISTER(MeleeFake)
HVX_REGISTER(Sniper)
HVX_REGISTER(Gator)
HVX_REGISTER(BuffGator)
HVX_REGISTER(Salamander)
HVX_REGISTER(Raven)
HVX_REGISTER(LaserCrystal)
HVX_REGISTER(InvLaserCrystal)
HVX_REGISTER(LightningCrystal)
HVX_REGISTER(Spider)
HVX_REGISTER(InvSpider)
HVX_REGISTER(SnowBot)
HVX_REGISTER(SnowTank)
HVX_REGISTER(Wolf)
HVX_REGISTER(RavenFly)
HVX_REGISTER(becomenemy)

} // namespace hvx
