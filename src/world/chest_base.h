#pragma once
// The base of the chest family: a chest drifts off its push, crowds other
// chests apart, glints, opens when a player walks into it (never while a
// level is being built) and leaves its opened remains.
#include "engine/instance.h"

namespace hvx {

class Player;

class chestprop : public Instance {
    HVX_OBJECT(chestprop, Instance)
public:
    void create() override;
    void step() override;
    // The opened chest and its opening flash.
    void destroy() override;
    void on_chest(Instance& other);
    void on_wall(Instance& wall);
    void on_player(Player& p);
    void on_shock(Instance& shock);

    // What opening does; nothing for a chest without rules of its own.
    virtual void open_by(Player&) {}
    // The exit's shock wave; only some kinds react.
    virtual void shocked() {}
    // The sprite its opened remains show.
    virtual double opened_sprite() const;
    virtual bool opens_while_generating() const { return false; }
};

// Mask shared by chests that have no sprite of their own.
inline constexpr char kChestMask[] = "mskWepPickup";

} // namespace hvx
