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

HVX_REGISTER(JungleFly)
HVX_REGISTER(JungleBandit)
HVX_REGISTER(Crab)
HVX_REGISTER(BoneFish)
HVX_REGISTER(Turtle)
HVX_REGISTER(FireBaller)
HVX_REGISTER(SuperFireBaller)
HVX_REGISTER(RhinoFreak)
HVX_REGISTER(ExploFreak)
HVX_REGISTER(Freak)
HVX_REGISTER(Necromancer)
HVX_REGISTER(BecomeTurret)
HVX_REGISTER(Guardian)
HVX_REGISTER(CrownGuardian)
HVX_REGISTER(DogGuardian)
HVX_REGISTER(Exploguardian)
HVX_REGISTER(Jock)
HVX_REGISTER(Molefish)
HVX_REGISTER(Molesarge)
HVX_REGISTER(becomenemy)

} // namespace hvx
