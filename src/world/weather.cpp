/*
 * A flake or drop stands at its landing point from the start, and its step shrinks the addx and
 * addy offset that its draw applies, so x and y can serve as they are for the floor test and the
 * splash. A flake that is down fades out and removes itself; a drop leaves a RainSplash in its
 * place.
 */
#include "world/weather.h"

#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/world_rules.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {
void draw_at_offset(Instance& i, double dx, double dy) {
    Renderer* r = i.world().renderer;
    // Written as a negated >= so that a NaN sprite number is turned away along with the negative
    // ones.
    if (!r || !(i.sprite_index >= 0)) return;
    r->draw_sprite_ext(static_cast<int>(i.sprite_index), i.image_index, i.x + dx, i.y + dy, i.image_xscale,
                       i.image_yscale, i.image_angle, colour_from(i.image_blend), i.image_alpha);
}
} // namespace

HVX_REGISTER(SnowFlake)
HVX_FIELDS(SnowFlake, t) {
    t.number("addx", &SnowFlake::addx).number("addy", &SnowFlake::addy).number("wave", &SnowFlake::wave);
}

void SnowFlake::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprSnowFlake");
    image_index = w.rand.irandom(2);
    image_speed = 0;
    wave = w.rand.random(2 * kPi);
}

void SnowFlake::step() {
    // Each step takes 0.5 to 1.5 off addy, about 1 on average, so 320 lasts roughly 320 steps.
    if (addy > 0) {
        addx -= std::sin(wave / 5);
        addy -= 1 - std::sin(wave / 3) / 2;
        wave += 0.2;
        return;
    }
    image_alpha -= 0.05;
    if (image_alpha < 0) instance_destroy();
}

// The last step of the fall can leave addy as low as -1.5; the clamp keeps the flake from being
// drawn below its landing point.
void SnowFlake::draw() { draw_at_offset(*this, addx, -std::max(addy, 0.0)); }

HVX_REGISTER(RainDrop)
HVX_FIELDS(RainDrop, t) {
    t.number("addx", &RainDrop::addx).number("addy", &RainDrop::addy);
}

void RainDrop::create() {
    sprite_index = sprite_named(world(), "sprRainDrop");
    image_speed = 0;
}

void RainDrop::step() {
    addx -= 12;
    addy -= 12;
    // 240 at 12 a step reaches 0 on the twentieth step, when the drop lands.
    if (addy > 0) return;
    World& w = world();
    const bool on_floor = w.collision_point(x, y, Floor::static_type()) != nullptr;
    w.create<RainSplash>(x, on_floor ? y : y - 8);
    instance_destroy();
}

void RainDrop::draw() { draw_at_offset(*this, addx, -addy); }

HVX_REGISTER(RainSplash)
void RainSplash::create() {
    OneShot::create();
    image_speed = 1;
    if (particles_off(world())) visible = false;
}

HVX_REGISTER(Drip)
void Drip::create() {
    OneShot::create();
    World& w = world();
    if (particles_off(w)) visible = false;
    // Played even when the drip is hidden.
    snd_play(w, "sndDrip");
}

} // namespace hvx
