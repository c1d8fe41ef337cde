/*
 * Small scraps that move by engine speed plus the changes made here in each step, and that remove
 * themselves. Casings and feathers end through alarm 0, while confetti and bolt trails end when a
 * shrinking value drops below zero. The kinds that meet walls share one bounce.
 */
#include "world/flung_fx.h"

#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "run/tiles.h"
#include "world/looks.h"
#include "world/world_rules.h"

#include <cmath>

namespace hvx {

namespace {
constexpr char kNoMask[] = "";

// The bounce comes first, so the new direction is found at full speed before half of it is lost.
void bounce_halved(Instance& self) {
    self.world().move_bounce_solid(self);
    self.speed *= 0.5;
}
} // namespace

HVX_REGISTER(Shell)
HVX_FIELDS(Shell, t) {
    t.number("time", &Shell::time);
}
HVX_COLLISION(Shell, Wall, on_wall)

void Shell::create() {
    dress_kind(*this, object_type().name, kNoMask);
    RuntimeRandom& r = world().rand;
    image_angle = r.random(360);
    image_speed = 0.4;
    friction = 0.2;
    alarm_[0] = 90 + r.random(30);
}

void Shell::alarm(int n) {
    if (n != 0) return;
    // After the first alarm, time runs from 10 down to -1 over eleven alarms two steps apart, so
    // the casing stays 20 steps longer.
    time -= 1;
    if (time < 0) instance_destroy();
    else alarm_[0] = 2;
}

void Shell::on_wall(Instance&) { bounce_halved(*this); }

HVX_REGISTER(Feather)
HVX_FIELDS(Feather, t) {
    t.number("fall", &Feather::fall).number("rot", &Feather::rot);
}
HVX_COLLISION(Feather, Wall, on_wall)

void Feather::create() {
    dress_kind(*this, object_type().name, kNoMask);
    World& w = world();
    RuntimeRandom& r = w.rand;
    image_speed = 0;
    image_angle = r.random(360);
    alarm_[0] = 150 + r.random(30);
    fling(*this, 1.8 + r.random(1.2));
    motion_add(90, 1.2 - r.random(0.3));
    // Moves it up to speed + 1 px along its path at once, stopping at solids, so feathers made
    // together do not start stacked.
    w.move_contact_solid(*this, direction, r.random(speed + 1));
    fall = 40 + r.random(30);
    rot = r.random_range(-3, 3);
}

void Feather::step() {
    // The sway lasts at most 70 steps and alarm 0 comes after at least 150, so a feather lies
    // without turning for a good while before it goes.
    if (fall <= 0) return;
    fall -= 1;
    image_angle += rot;
    x += 0.35 * std::sin(fall / 7);
    y += 0.3;
    if (speed > 0.2) speed *= 0.9;
}

void Feather::alarm(int n) {
    if (n == 0) instance_destroy();
}

void Feather::on_wall(Instance&) { bounce_halved(*this); }

HVX_REGISTER(Confetti)
HVX_FIELDS(Confetti, t) {
    t.number("rotspeed", &Confetti::rotspeed)
        .number("z", &Confetti::z)
        .whole("col", &Confetti::col, 0, 0xFFFFFF);
}
HVX_COLLISION(Confetti, Wall, on_wall)

void Confetti::create() {
    dress_kind(*this, object_type().name, kNoMask);
    RuntimeRandom& r = world().rand;
    const int frames = sprite_frames(world(), sprite_index);
    image_index = frames > 1 ? r.irandom(frames - 1) : 0;
    image_speed = 0;
    image_angle = r.random(360);
    rotspeed = r.random_range(-2, 2);
    col = make_colour_hsv(r.random(255), 240, 240);
    z = r.random(3);
    // Starting far above 1 delays the visible fade: at 0.1 a step, going from 5 down to 1 takes 40
    // steps.
    image_alpha = 5 + r.random(1);
}

void Confetti::step() {
    if (z > 0) image_angle += rotspeed * speed;
    speed *= 0.9;
    // Below speed 3 it starts to lose height, but the lift at the end of the step still adds speed
    // / 5. At 2.5 it gains 0.5 and loses 0.4, so it really sinks only below speed 2.
    if (speed < 3) {
        if (z > 0) {
            z -= 0.4;
        } else {
            image_alpha -= 0.1;
            if (image_alpha < 0) {
                instance_destroy();
                return;
            }
        }
    }
    z += speed / 5;
}

void Confetti::draw() {
    Renderer* r = world().renderer;
    if (!r || !(sprite_index >= 0)) return;
    // Height only shifts the picture; x and y stay on the ground, where walls are met.
    r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y - z, image_xscale, image_yscale, image_angle,
                       colour_from(col), image_alpha);
}

void Confetti::on_wall(Instance&) { bounce_halved(*this); }

HVX_REGISTER(BoltTrail)

void BoltTrail::create() {
    dress_kind(*this, object_type().name, kNoMask);
    image_speed = 0;
}

void BoltTrail::step() {
    // From a scale of 1 the trail lasts about five steps.
    image_yscale -= 0.2;
    if (image_yscale < 0) instance_destroy();
}

} // namespace hvx
