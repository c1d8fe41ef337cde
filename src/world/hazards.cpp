/*
 * A mine and a wall trap, both timed by alarm 0. The mine's frame doubles as its state: 0 is
 * dormant, and the alarm sets 1, which the contact test reads as armed. The trap's alarm switches
 * between two pairs of sides and refills a counter, which step() spends on one round of flames per
 * step.
 */
#include "world/hazards.h"

#include "core/utils.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "player/hitme.h"
#include "projectiles/blasts.h"
#include "projectiles/shot_kinds.h"
#include "render/snd.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/decals.h"
#include "world/looks.h"
#include "world/puffs.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
constexpr char kNoMask[] = "";
}

HVX_REGISTER(Mine)
HVX_COLLISION(Mine, hitme, on_hitme)
HVX_COLLISION(Mine, Explosion, on_explosion)
HVX_COLLISION(Mine, Wall, on_wall)

void Mine::create() {
    dress_kind(*this, object_type().name, "mskWepPickup");
    image_index = 0;
    image_speed = 0;
    alarm_[0] = 30;
}

void Mine::alarm(int n) {
    if (n != 0) return;
    image_index = 1;
    friction = 0.4;
    World& w = world();
    for (int i = 0; i < 4; ++i) spawn_moving<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
}

void Mine::explode() {
    World& w = world();
    snd_play(w, "sndBlast");
    w.create<Explosion>(x, y);
    instance_destroy();
}

void Mine::on_hitme(Instance&) {
    if (image_index == 1) explode();
}

// An explosion sets it off even before it is armed.
void Mine::on_explosion(Instance&) { explode(); }

void Mine::on_wall(Instance&) {
    World& w = world();
    snd_play(w, 194);
    w.move_bounce_solid(*this);
    speed *= 0.6;
    w.create<Dust>(x, y);
}

HVX_REGISTER(Trap)
HVX_FIELDS(Trap, t) {
    t.flag("side", &Trap::side).number("fire", &Trap::fire);
}

void Trap::create() {
    World& w = world();
    dress_kind(*this, object_type().name, kNoMask);
    image_speed = 0;
    side = w.rand.irandom(1);
    fire = 0;
    alarm_[0] = 90 + w.rand.random(30);
    w.create<TrapScorchMark>(x, y);
}

void Trap::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    // Flips between 0 and 1, so the sides and the top and bottom take turns.
    side = 1 - side;
    if (!w.exists<Portal>()) snd_play(w, 217);
    // Fire lasts 45 of the 90 steps between alarms, leaving a pause of equal length.
    fire = 45;
    alarm_[0] = 90;
}

void Trap::step() {
    World& w = world();
    // The trap lives inside a wall and goes when that wall does.
    if (!w.collision_point(x, y, Wall::static_type())) {
        instance_destroy();
        return;
    }
    // While a portal exists the counter is kept, not spent.
    if (!(fire > 0) || w.exists<Portal>()) return;
    struct Mouth {
        double side, test_x, test_y, from_x, from_y, dir;
    };
    // Each mouth fires only if its test point is free of wall. A trap at 100,100 with side 1 tests
    // 92,100 and, if that is open, starts a flame at 96,108 heading left.
    static constexpr Mouth kMouths[] = {
        {1, -8, 0, -4, 8, 180},
        {1, 24, 0, 20, 8, 0},
        {0, 8, -16, 8, -4, 90},
        {0, 8, 16, 8, 20, 270},
    };
    for (const Mouth& m : kMouths) {
        if (m.side != side || w.collision_point(x + m.test_x, y + m.test_y, Wall::static_type())) continue;
        TrapFire* f = w.create<TrapFire>(x + m.from_x, y + m.from_y);
        // A flame may already be gone once created, so it is checked before use.
        if (!f->exists()) continue;
        f->motion_add(m.dir, 6);
        f->team = team::enemies;
        f->hit_id = sprite_index;
    }
    fire -= 1;
}

} // namespace hvx
