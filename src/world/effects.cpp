#include "world/effects.h"

#include "core/utils.h"
#include "engine/world.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "world/looks.h"

#include <string>

namespace hvx {

HVX_REGISTER(Wind)
HVX_REGISTER(ChestOpen)
HVX_REGISTER(FXChestOpen)
HVX_REGISTER(Smoke)
HVX_REGISTER(Debris)
HVX_REGISTER(Corpse)
HVX_REGISTER(Detail)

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
