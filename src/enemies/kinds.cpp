#include "enemies/kinds.h"

#include "engine/fields.h"
#include "world/looks.h"

namespace hvx {

void create_unbuilt(enemy& e) {
    dress_kind(e, e.object_type().name, kEnemyMask);
    e.spr_idle = e.spr_walk = e.sprite_index;
    if (e.max_hp <= 0) e.max_hp = 1;
    // Qualified on purpose: a virtual call would return here through UnbuiltEnemy::create without
    // end.
    e.enemy::create();
}

void UnbuiltEnemy::create() { create_unbuilt(*this); }

HVX_REGISTER(becomenemy)

} // namespace hvx
