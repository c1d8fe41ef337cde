/*
 * Sets up a closed hatch that clears nearby barrels, then waits for an explosion to open it.
 * Opening points the run at the pizza sewers, drops the hp of the living enemies to zero and
 * leaves a plain portal on the hatch.
 */
#include "run/pizza_entrance.h"

#include "bosses/bosses.h"
#include "core/areas.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "enemies/enemy.h"
#include "projectiles/blasts.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "world/effects.h"
#include "world/looks.h"
#include "world/props.h"

namespace hvx {

HVX_REGISTER(PizzaEntrance)
HVX_COLLISION(PizzaEntrance, Explosion, on_explosion)

void PizzaEntrance::create() {
    World& w = world();
    dress_kind(*this, "PizzaEntrance", "sprFloor2");
    image_index = 0;
    image_speed = 0;
    // No toxic barrel stands over the hatch.
    for (Instance* b : w.snapshot(ToxicBarrel::static_type()))
        if (b->exists() && b->is_active() && point_distance(b->x, b->y, x, y) < 64)
            w.change_type(*b, Wind::static_type(), ChangeMode::NoHandlers);
}

void PizzaEntrance::on_explosion(Explosion&) {
    World& w = world();
    // The frame doubles as the opened flag, so a second explosion cannot make a second portal.
    if (image_index != 0 || w.exists<BallMum>()) return;
    image_index = 1;
    if (GameCont* gc = game_cont(w)) {
        gc->area = area::pizza_sewers;
        gc->subarea = 0;
    }
    w.with<enemy>([](enemy& e) { e.hp = 0; });
    // Half of a 32 px floor, which centres the portal.
    Portal* p = w.create<Portal>(x + 16, y + 16);
    p->type = portal_type::plain;
}

} // namespace hvx
