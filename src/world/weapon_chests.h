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

// The crib's chests: fixed in place, each opening into a loot burst.
class GiantChest : public chestprop {
public:
    void open_by(Player& p) override;
    void shocked() override;
    double opened_sprite() const override;

    double curse = 0;

protected:
    // Wears `look` after the base creation, with the walls around cleared first.
    void giant_create(const char* look);
    virtual void burst() = 0;
    // Whose chest voice an opening plays.
    virtual const Player* voice_of(Player& opener) const = 0;
    virtual const char* opened_look() const = 0;
};

class GiantWeaponChest : public GiantChest {
    HVX_OBJECT(GiantWeaponChest, chestprop)
public:
    void create() override;

protected:
    void burst() override;
    const Player* voice_of(Player& opener) const override { return &opener; }
    const char* opened_look() const override { return "sprGiantWepChestOpen"; }
};

class GiantAmmoChest : public GiantChest {
    HVX_OBJECT(GiantAmmoChest, chestprop)
public:
    void create() override;

protected:
    void burst() override;
    const Player* voice_of(Player& opener) const override;
    const char* opened_look() const override { return "sprGiantAmmoChestOpen"; }
};

// Takes 1234 off a stream state that had it added, modulo the streams'
// modulus, so it never turns negative.
double stream_state_less(double state, double amount);

} // namespace hvx
