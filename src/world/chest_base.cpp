/*
 * Gives the chest family its shared motion and its way of opening. Create flings the chest and
 * friction slows it, while the collision handlers part it from other chests and bounce it off
 * walls. A player's touch goes to open_by and a portal's shock to shocked, the hooks that the
 * kinds override; destroy leaves the remains.
 */
#include "world/chest_base.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/menu_gen.h"
#include "player/player.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/decals.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/world_rules.h"

#include <string>

namespace hvx {

HVX_REGISTER(chestprop)
HVX_COLLISION(chestprop, chestprop, on_chest)
HVX_COLLISION(chestprop, Wall, on_wall)
HVX_COLLISION(chestprop, Player, on_player)
HVX_COLLISION(chestprop, PortalShock, on_shock)

void chestprop::create() {
    World& w = world();
    dress_kind(*this, object_type().name, kChestMask);
    friction = 0.4;
    image_speed = 0;
    fling(*this, 2);
    // The menu's backdrop has no chests.
    if (w.exists<MenuGen>()) instance_destroy(false);
}

void chestprop::step() {
    glint_step(*this);
    if (speed > 4) speed = 4;
}

double chestprop::opened_sprite() const {
    // The name is built from the type, so a kind called GoldChest looks for sprGoldChestOpen.
    return sprite_named(world(), "spr" + object_type().name + "Open");
}

void chestprop::destroy() {
    World& w = world();
    w.create<ChestOpen>(x, y)->sprite_index = opened_sprite();
    w.create<FXChestOpen>(x, y);
}

void chestprop::on_chest(Instance& other) {
    World& w = world();
    if (generating(w)) return;
    // The jitter of up to 1 gives two chests on the very same spot a direction to part in.
    motion_add(point_direction(other.x + w.rand.random(1), other.y + w.rand.random(1), x, y), 1);
}

void chestprop::on_wall(Instance&) { world().move_bounce_solid(*this); }

void chestprop::on_player(Player& p) {
    if (!generating(world()) || opens_while_generating()) open_by(p);
}

void chestprop::on_shock(Instance&) { shocked(); }

} // namespace hvx
