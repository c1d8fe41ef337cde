/*
 * Runs a drifting cloud from a random start to its collapse. create() rolls the drift, spin and
 * growth, step() changes the size until it drops below zero, and a hit on a target ends the cloud
 * earlier. Walls only make it bounce.
 */
#include "projectiles/toxic_gas.h"

#include "engine/fields.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/tiles.h"

namespace hvx {

HVX_REGISTER(ToxicGas)
HVX_FIELDS(ToxicGas, t) {
    t.number("growspeed", &ToxicGas::growspeed).number("rot", &ToxicGas::rot);
}
HVX_COLLISION(ToxicGas, hitme, on_hitme)
HVX_COLLISION(ToxicGas, Wall, on_wall)

namespace {
constexpr int kAge = 0; // young gas is of a kind no arc touches
}

void ToxicGas::create() {
    // No base creation: a cloud names itself as the killer.
    World& w = world();
    creator = noone;
    sprite_index = sprite_of(w, "sprToxicGas");
    image_angle = w.rand.random(360);
    double spd = w.rand.random_range(0.2, 1.7);
    if (const GameCont* gc = game_cont(w); gc && gc->race == character::frog && run_has_skill(w, mutation::halvorax_butt))
        spd += 1;
    motion_add(w.rand.random(360), spd);
    friction = 0.01;
    image_speed = 0;
    image_index = w.rand.irandom(4);
    image_xscale = image_yscale = 0.6;
    rot = w.rand.random_range(1, 4) * w.rand.choose({-1.0, 1.0});
    growspeed = w.rand.random_range(0.003, 0.005);
    team = team::neutral;
    typ = projectile_kind::untouched;
    alarm_[kAge] = 10;
    hit_id = sprite_index;
}

void ToxicGas::alarm(int n) {
    if (n == kAge) typ = projectile_kind::destroyed;
}

void ToxicGas::step() {
    if (image_xscale + growspeed < 1) {
        image_xscale += growspeed;
        image_yscale += growspeed;
    }
    // Growth turns into shrinking: a start of 0.004 adds about 0.042 over 20 steps, so the cloud
    // goes from 0.6 to a peak near 0.64.
    if (growspeed > -0.005) growspeed -= 0.0002;
    // Below 0.4 the shrinking gets faster with each step, which ends the cloud quickly.
    if (image_xscale < 0.4) growspeed -= 0.01;
    image_angle += rot;
    if (image_xscale < 0) instance_destroy();
}

void ToxicGas::on_wall(Wall&) { world().move_bounce_solid(*this); }

void ToxicGas::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    if (t.is<Player>()) {
        const auto& p = static_cast<const Player&>(t);
        // Returning before the destroy lets the cloud drift on through such a player.
        if (p.cantoxic == 0 || p.inframes > 0) return;
    }
    instance_destroy();
    hurt_sound(t);
    // The test above reads these frames, so a second overlapping cloud cannot hurt the player
    // straight away.
    if (t.is<Player>()) t.inframes = 5;
    hurt(t, 2);
}

} // namespace hvx
