#include "world/effects.h"

#include "engine/world.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "core/utils.h"
#include "world/looks.h"

#include <string>

namespace hvx {

HVX_REGISTER(Wind, Instance)
HVX_REGISTER(ChestOpen, Instance)
HVX_REGISTER(FXChestOpen, Instance)
HVX_REGISTER(Smoke, Instance)
HVX_REGISTER(Debris, Instance)
HVX_REGISTER(Corpse, Instance)
HVX_REGISTER(Detail, Instance)

void Wind::create() { dress_kind(*this, "Wind", ""); }
void ChestOpen::create() { dress_kind(*this, "ChestOpen", ""); }
void FXChestOpen::create() { dress_kind(*this, "FXChestOpen", ""); }
void Smoke::create() { dress_kind(*this, "Smoke", ""); }
void Debris::create() {
    GameCont* gc = game_cont(world());
    sprite_index = sprite_named(world(), "sprDebris" + std::to_string(static_cast<long long>(gc ? gc->area : 0)));
}
void Corpse::create() {
    depth = depth::corpse;
    image_speed = 0;
}
void Detail::create() {
    GameCont* gc = game_cont(world());
    sprite_index = sprite_named(world(), "sprDetail" + std::to_string(static_cast<long long>(gc ? gc->area : 0)));
    image_speed = 0;
}

} // namespace hvx
