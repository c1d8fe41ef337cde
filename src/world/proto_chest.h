#pragma once
// The crown vault's chest that keeps one weapon from run to run. Its look
// tells its state: closed it holds a weapon and gives it to the player who
// walks in; open it swallows a weapon left on it once every player has
// walked away.
#include "world/chest_base.h"

namespace hvx {

class ProtoChest : public chestprop {
    HVX_OBJECT(ProtoChest, chestprop)
public:
    void create() override;
    void roomEnd() override;
    void open_by(Player& p) override;
    bool opens_while_generating() const override { return true; }
    void on_weapon(Instance& pickup);
    void on_wall(Instance& wall);
    void on_pedestal(Instance& ped);
    bool is_open() const;
    double wep = 56;
};

// A weapon the chest may hold: 1-125 or 255.
bool proto_weapon_ok(double wep);

} // namespace hvx
