#pragma once
// What a giant chest lets out: one weapon or one ammunition pickup a frame
// for 25 frames, with walls cleared around the spill.
#include "engine/instance.h"

namespace hvx {

class LootBurst : public Instance {
public:
    void create() override;
    void alarm(int n) override;

    double curse = 0; // read by the weapon choice
};

class ZezezWeaponSpawn : public LootBurst {
    HVX_OBJECT(ZezezWeaponSpawn, Instance)
public:
    void step() override;

    double wep = 0; // the weapon of the last pickup thrown
};

class ZezezAmmoSpawn : public LootBurst {
    HVX_OBJECT(ZezezAmmoSpawn, Instance)
public:
    void step() override;
};

} // namespace hvx
