#pragma once
// Weapon chests: the plain one (upgraded to a big one and cursed during
// generation by the run's record), the big and cursed big ones, the gold
// chest of the Zezez and the giant chests of the crib.
#include "world/chest_base.h"

namespace hvx {

class WeaponChest : public chestprop {
    HVX_OBJECT(WeaponChest, chestprop)
public:
    void create() override;
    void destroy() override;
    void open_by(Player& p) override;
    double opened_sprite() const override;
    double curse = 0; // gives cursed weapons; the weapon choice reads it
};

class BigWeaponChest : public WeaponChest {
    HVX_OBJECT(BigWeaponChest, WeaponChest)
public:
    void create() override;
    void open_by(Player& p) override;
    void shocked() override;
    double opened_sprite() const override;
};

class CursedBigChest : public WeaponChest {
    HVX_OBJECT(CursedBigChest, WeaponChest)
public:
    void create() override;
    void destroy() override;
    void open_by(Player& p) override;
    void shocked() override;
    double opened_sprite() const override;
};

class GoldChest : public chestprop {
    HVX_OBJECT(GoldChest, chestprop)
public:
    void create() override;
    void open_by(Player& p) override;
    void shocked() override;
    double curse = 0;
};

// Fixed in place; what they release comes with the crib's own rules.
class GiantWeaponChest : public chestprop {
    HVX_OBJECT(GiantWeaponChest, chestprop)
public:
    void create() override;
    double curse = 0;
};

class GiantAmmoChest : public chestprop {
    HVX_OBJECT(GiantAmmoChest, chestprop)
public:
    void create() override;
    double curse = 0;
};

// Takes 1234 off a stream state that had it added, modulo the streams'
// modulus, so it never turns negative.
double stream_state_less(double state, double amount);

} // namespace hvx
