#include "world/rad_chest.h"
#include "core/areas.h"

#include "engine/world.h"
#include "run/game_cont.h"
#include "world/chests.h"
#include "world/looks.h"

namespace hvx {

HVX_REGISTER(RadChest)
HVX_REGISTER(RadChestBig)

void RadChest::create() {
    hitme::create();
    dress_kind(*this, object_type().name, kChestMask);
    GameCont* gc = game_cont(world());
    if (gc && gc->area == area::night) instance_destroy(false);
}

void RadChestBig::create() { RadChest::create(); }

} // namespace hvx
