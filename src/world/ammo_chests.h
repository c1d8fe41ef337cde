#pragma once
// Ammunition and health chests. A new ammunition chest may turn into a
// mystery chest (a type the player does not use, more of it) or a police
// chest (much ammunition, and the police come).
#include "world/chest_base.h"

namespace hvx {

class AmmoChest : public chestprop {
    HVX_OBJECT(AmmoChest, chestprop)
public:
    void create() override;
    void open_by(Player& p) override;
    double opened_sprite() const override;
    double type = 0; // the type the last opening chose
};

class AmmoChestMystery : public AmmoChest {
    HVX_OBJECT(AmmoChestMystery, AmmoChest)
public:
    void open_by(Player& p) override;
    void shocked() override;
};

class ROVUChest : public AmmoChest {
    HVX_OBJECT(ROVUChest, AmmoChest)
public:
    void create() override;
    void open_by(Player& p) override;
    void shocked() override;

private:
    void spill(Player* opener);
};

class HealthChest : public chestprop {
    HVX_OBJECT(HealthChest, chestprop)
public:
    void destroy() override;
    void open_by(Player& p) override;
    double num = 0; // health the opening gave
};

} // namespace hvx
