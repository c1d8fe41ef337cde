/*
 * Sets up the looks of the chest kinds. Each create runs its parent's first and dresses the
 * instance afterwards, so the last dress_kind call decides the picture.
 */
#include "world/chests.h"
#include "core/areas.h"

#include "engine/world.h"
#include "run/game_cont.h"
#include "world/effects.h"
#include "world/looks.h"

namespace hvx {

HVX_REGISTER(chestprop)
HVX_REGISTER(WeaponChest)
HVX_REGISTER(BigWeaponChest)
HVX_REGISTER(CursedBigChest)
HVX_REGISTER(AmmoChest)
HVX_REGISTER(HealthChest)
HVX_REGISTER(GiantWeaponChest)
HVX_REGISTER(GiantAmmoChest)
HVX_REGISTER(GoldChest)
HVX_REGISTER(ProtoChest)
HVX_REGISTER(RadMaggotChest)
HVX_REGISTER(RogueChest)

void scrRogueChestTake(RogueChest&, Player&) {}

void chestprop::create() {
    image_speed = 0.4;
    dress_kind(*this, object_type().name, kChestMask);
}

void chestprop::destroy() {
    world().create<ChestOpen>(x, y);
    world().create<FXChestOpen>(x, y);
}

void WeaponChest::create() {
    chestprop::create();
    GameCont* gc = game_cont(world());
    // Kinds whose create goes through this one are removed from the night area too.
    if (gc && gc->area == area::night) instance_destroy(false);
}

void BigWeaponChest::create() {
    WeaponChest::create();
    curse = 0;
    // The picture's name differs from the type's, so it has to replace the one chosen by the base
    // create.
    dress_kind(*this, "WeaponChestBig", kChestMask);
}

void CursedBigChest::create() {
    WeaponChest::create();
    dress_kind(*this, "CursedChestBig", kChestMask);
}

void GiantWeaponChest::create() {
    // Calls the base directly, so the night area's removal of weapon chests does not apply here.
    chestprop::create();
    dress_kind(*this, "GiantWepChest", kChestMask);
}

} // namespace hvx
