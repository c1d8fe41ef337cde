#pragma once
// Chests: the base `chestprop` and every kind generation places or swaps.
#include "engine/instance.h"

namespace hvx {

class chestprop : public Instance {
    HVX_OBJECT(chestprop, Instance)
public:
    void create() override;
    // Removal leaves the opened chest and its opening effect.
    void destroy() override;
};

class WeaponChest : public chestprop {
    HVX_OBJECT(WeaponChest, chestprop)
public:
    void create() override;
    double curse = 0;
};

class BigWeaponChest : public WeaponChest {
    HVX_OBJECT(BigWeaponChest, WeaponChest)
public:
    void create() override;
};

class CursedBigChest : public WeaponChest {
    HVX_OBJECT(CursedBigChest, WeaponChest)
public:
    void create() override;
};

class GiantWeaponChest : public chestprop {
    HVX_OBJECT(GiantWeaponChest, chestprop)
public:
    void create() override;
};

HVX_KIND(AmmoChest, chestprop)
HVX_KIND(HealthChest, chestprop)
HVX_KIND(GiantAmmoChest, chestprop)
HVX_KIND(GoldChest, chestprop)
HVX_KIND(ProtoChest, chestprop)
HVX_KIND(RadMaggotChest, chestprop)
HVX_KIND(RogueChest, chestprop)

class Player;
// A player taking the ROGUE's portal-strike chest as on touch (an exit
// opens it this way for every ROGUE). Empty until the chests are built.
void scrRogueChestTake(RogueChest& chest, Player& taker);

// Mask shared by chests that have no sprite of their own yet.
inline constexpr const char* kChestMask = "mskWepPickup";

} // namespace hvx
