#include "enemies/enemy.h"

#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/skills.h"
#include "run/game_cont.h"
#include "world/looks.h"

namespace hvx {

HVX_REGISTER(enemy)

void enemy::create() {
    if (sprite_index < 0 && mask_index < 0) dress_kind(*this, object_type().name, kEnemyMask);
    GameCont* gc = game_cont(world());
    if (max_hp <= 0) max_hp = 1; // until the kind has its own figures
    max_hp *= 1 + (gc ? gc->loops : 0) / 20;
    hp = max_hp;
    if (gc && skill_get(&gc->skills, mutation::scarier_face)) hp = round_even(max_hp * 0.8);
    if (gc && gc->crown == crown::luck && !is_boss() && world().rand.random(10) < 1) hp = 1;
    team = 1;
    hit_id = sprite_index;
    givekill = 1;
    corpse = 1;
    hitme::create();
}

} // namespace hvx
