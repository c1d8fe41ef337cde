/*
 * Gives smoke and dust their random start and animates them by changing scale and angle each step.
 * Both kinds go through the same three helpers: puff_stays decides whether the puff exists at all,
 * puff_look sets its start, and puff_grow runs every step until the scale drops below 0. They
 * differ in their numbers, and in that smoke bounces off walls.
 */
#include "world/puffs.h"

#include "core/areas.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "run/tiles.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
constexpr char kNoMask[] = "";

// What both puffs do first; false when the puff is gone or became a bubble.
bool puff_stays(Instance& p) {
    // On false the caller must return at once: the instance is destroyed or already another type,
    // so its puff fields must not be touched.
    World& w = p.world();
    if (generating(w)) {
        // Passing false skips the destroy handling.
        p.instance_destroy(false);
        return false;
    }
    if (run_area_is(w, area::oasis)) {
        w.change_type(p, Bubble::static_type(), ChangeMode::CreateOnly);
        return false;
    }
    dress_kind(p, p.object_type().name, kNoMask);
    if (particles_off(w)) p.visible = false;
    return true;
}

template <class Puff> void puff_look(Puff& p, double push, double friction, double scale) {
    RuntimeRandom& r = p.world().rand;
    p.image_angle = r.random(360);
    fling(p, push);
    p.friction = friction;
    p.image_index = r.irandom(4);
    p.image_speed = 0;
    p.image_xscale = p.image_yscale = scale;
    // Turns by 1 to 4 degrees a step, either way.
    p.rot = (1 + r.random(3)) * r.choose({-1.0, 1.0});
}

// Grows by growspeed, which then drops; gone once the scale is below 0.
template <class Puff> bool puff_grow(Puff& p, double drop) {
    // Growth slows, stops and turns into shrinking. Dust starting at 0.7 with growspeed 0.06 and
    // drop 0.02 goes 0.76, 0.80, 0.82, 0.82, 0.80 and so on down.
    p.image_xscale += p.growspeed;
    p.image_yscale += p.growspeed;
    p.growspeed -= drop;
    p.image_angle += p.rot;
    if (p.image_xscale < 0) {
        p.instance_destroy();
        return false;
    }
    return true;
}
} // namespace

HVX_REGISTER(Smoke)
HVX_FIELDS(Smoke, t) {
    t.number("rot", &Smoke::rot).number("growspeed", &Smoke::growspeed);
}
HVX_COLLISION(Smoke, Wall, on_wall)

void Smoke::create() {
    if (!puff_stays(*this)) return;
    RuntimeRandom& r = world().rand;
    puff_look(*this, 0.5 + r.random(1), 0.1, 0.8);
    // At most 0.005, so smoke barely grows. Starting at 0 it shrinks from 0.8 and is gone after
    // about 41 steps.
    growspeed = r.random(0.01) / 2;
}

void Smoke::step() { puff_grow(*this, 0.001); }

void Smoke::on_wall(Instance&) { world().move_bounce_solid(*this); }

HVX_REGISTER(Dust)
HVX_FIELDS(Dust, t) {
    t.number("rot", &Dust::rot).number("growspeed", &Dust::growspeed);
}

void Dust::create() {
    if (!puff_stays(*this)) return;
    RuntimeRandom& r = world().rand;
    puff_look(*this, r.random(2), 0.3, 0.7);
    // A larger start but a drop of 0.02 a step makes dust swell quickly and vanish sooner: from
    // 0.05 it lasts about 12 steps.
    growspeed = 0.05 + r.random(0.05);
}

void Dust::step() { puff_grow(*this, 0.02); }

} // namespace hvx
