#include "world/chests.h"
#include "core/areas.h"

#include "engine/world.h"
#include "run/game_cont.h"
#include "world/effects.h"
#include "world/looks.h"

namespace hvx {

HVX_REGISTER(chestprop, Instance)
HVX_REGISTER(WeaponChest, chestprop)
HVX_REGISTER(BigWeaponChest, WeaponChest)
HVX_REGISTER(CursedBigChest, WeaponChest)
HVX_REGISTER(AmmoChest, chestprop)
HVX_REGISTER(HealthChest, chestprop)
HVX_REGISTER(GiantWeaponChest, chestprop)
HVX_REGISTER(GiantAmmoChest, chestprop)
HVX_REGISTER(GoldChest, chestprop)
HVX_REGISTER(ProtoChest, chestprop)
HVX_REGISTER(RadMaggotChest, chestprop)
HVX_REGISTER(RogueChest, chestprop)

void chestprop::create() {
    image_speed = 0.4;
    dress_kind(*this, type().name, kChestMask);
}

void chestprop::destroy() {
    world().create<ChestOpen>(x, y);
    world().create<FXChestOpen>(x, y);
}

void WeaponChest::create() {
    chestprop::create();
    GameCont* gc = game_cont(world());
    if (gc && gc->area == area::night) instance_destroy(false);
}

void BigWeaponChest::create() {
    WeaponChest::create();
    curse = 0;
    dress_kind(*this, "WeaponChestBig", kChestMask);
}

void CursedBigChest::create() {
    WeaponChest::create();
    dress_kind(*this, "CursedChestBig", kChestMask);
}

void AmmoChest::create() { chestprop::create(); }
void HealthChest::create() { chestprop::create(); }
void GiantWeaponChest::create() {
    chestprop::create();
    dress_kind(*this, "GiantWepChest", kChestMask);
}
void GiantAmmoChest::create() { chestprop::create(); }
void GoldChest::create() { chestprop::create(); }
void ProtoChest::create() { chestprop::create(); }
void RadMaggotChest::create() { chestprop::create(); }
void RogueChest::create() { chestprop::create(); }

} // namespace hvx
