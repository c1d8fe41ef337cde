/*
 * Keeps its sprite 10 px along its target's aim, moving it after the players have stepped, and
 * destroys itself when the animation ends; without a target it stays where it was created.
 */
#include "render/wep_swap.h"

#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/overlay_sprites.h"

namespace hvx {

HVX_REGISTER(WepSwap)
HVX_FIELDS(WepSwap, t) {
    t.number("target", &WepSwap::target);
}

void WepSwap::create() {
    sprite_index = overlay_sprites(world()).wep_swap;
    image_speed = 0.4;
    target = noone;
}

void WepSwap::endStep() {
    if (const Player* t = world().find_as<Player>(target)) {
        x = t->x + lengthdir_x(10, t->gunangle);
        y = t->y + lengthdir_y(10, t->gunangle);
    }
}

void WepSwap::animationEnd() { instance_destroy(); }

} // namespace hvx
