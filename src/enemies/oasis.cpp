/*
 * Runs three enemies, each a row of constants plus handlers on the shared enemy base. create()
 * passes the row to the base and arms alarm 1. Each alarm 1 runs tick(), which re-arms itself,
 * looks for a target and leaves its decision in `walk`, a heading or `gunangle`; user(0) then
 * turns that into movement. The crab has a second clock, alarm 2, which fires its volley pair by
 * pair and, when empty, sets alarm 1 again.
 */
#include "enemies/oasis.h"

#include "core/utils.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/fx.h"

#include <string>

namespace hvx {

HVX_REGISTER(BoneFish)
HVX_REGISTER(Crab)
HVX_COLLISION(Crab, Wall, on_wall)
HVX_REGISTER(Turtle)
HVX_COLLISION(Turtle, Wall, on_wall)

namespace {
namespace snd {
constexpr SoundId water_hurt = 701, water_dead = 696, crab_fire = 695;
constexpr SoundId turtle_hurt = 729, turtle_melee = 10, turtle_dead_fallback = 29;
} // namespace snd

constexpr EnemySounds kWater{.hurt = snd::water_hurt, .dead = snd::water_dead};

constexpr EnemyRow kBoneFish{
    .hp = 8,
    .rads = 2,
    .bite = 2,
    .sprites = {.idle = "sprBoneFishIdle",
                .walk = "sprBoneFishWalk",
                .hurt = "sprBoneFishHurt",
                .dead = "sprBoneFishDead"},
    .sounds = kWater,
};
constexpr EnemyRow kCrab{
    .hp = 12,
    .rads = 3,
    .bite = 3,
    .size = 2,
    .sprites = {.idle = "sprCrabIdle",
                .walk = "sprCrabWalk",
                .hurt = "sprCrabHurt",
                .dead = "sprCrabDead",
                .fire = "sprCrabFire"},
    .shadow = "sprShadowBig",
    .shadow_y = 2,
    .sounds = kWater,
};
// Sprites left out: they are set after the base.
constexpr EnemyRow kTurtle{
    .hp = 15,
    .rads = 12,
    .sprites = {},
    .sounds = {.hurt = snd::turtle_hurt, .melee = snd::turtle_melee},
};
// Walking reuses the idle sprite, so a turtle looks the same at rest and adrift; `fire` is the
// charging look that user() puts on.
constexpr EnemySprites kTurtleLooks{.idle = "sprTurtleIdle",
                                    .walk = "sprTurtleIdle",
                                    .hurt = "sprTurtleHurt",
                                    .dead = "sprTurtleDead",
                                    .fire = "sprTurtleFire"};

// The water's swing, by name.
void swing_melee(enemy& e) { e.snd_mele = snd_named(e.world(), "sndWaterSwing"); }
} // namespace

// ---- BoneFish.

void BoneFish::create() {
    create_with(kBoneFish);
    swing_melee(*this);
    walk = 0;
    alarm_[1] = 30 + r(90);
}

void BoneFish::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void BoneFish::tick() {
    scrTarget(*this);
    alarm_[1] = 5;
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        walk_to(toward(*t) + pm(10), 40 + r(10));
        // Has to follow walk_to(): the walk length doubles as the wait, so the fish finishes one
        // course before it picks another. Otherwise the 5 frames set above stand.
        alarm_[1] = walk;
    } else if (t ? one_in(5) : one_in(10)) {
        wander(10 + r(15));
    }
}

void BoneFish::user(int n) {
    if (n != 0) return;
    if (walk > 0) {
        walk -= 1;
        // A push along the present heading adds speed without turning. Once `walk` is 0 the fish
        // coasts, still under the cap of 4 below.
        motion_add(direction, 0.8);
    }
    face_motion();
    if (speed > 4) speed = 4;
}

// ---- Crab.

void Crab::create() {
    create_with(kCrab);
    swing_melee(*this);
    ammo = 8;
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 50 + r(90);
}

void Crab::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) volley_pair();
    else enemy::alarm(n);
}

void Crab::tick() {
    alarm_[1] = 10 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (one_in(10)) wander_aimed(20 + r(10));
        return;
    }
    if (in_sight(*t) && one_in(2)) {
        // Refills the volley and fixes its aim once; volley_pair() never re-aims, so a target that
        // moves aside can leave the streams.
        ammo = 8;
        alarm_[2] = 2;
        gunangle = toward(*t) + pm(20);
        // Closeness alone allows the rush: unlike the volley, it asks for no line of sight.
        alarm_[1] = 10 + r(5);
    } else if (dist(*t) < kRushReach && r(4) < 3) {
        // Along the heading it already has.
        walk = 50;
        gunangle = toward(*t) + pm(10);
        alarm_[1] = 50 + r(10);
    } else {
        walk_to(toward(*t) + pm(80), 10 + r(10));
        gunangle = direction;
    }
    face(*t);
}

// With `ammo` at 8, alarm 2 comes back every frame for eight pairs, 16 bullets in all. The ninth
// call finds 0, puts the idle sprite back and replaces the wait tick() had set with a longer rest.
void Crab::volley_pair() {
    if (ammo <= 0) {
        alarm_[1] = 40 + r(10);
        sprite_index = spr_idle;
        return;
    }
    walk = 0;
    // At an aim of 90 the pair leaves around 70 and 110, so the line straight ahead runs between
    // the streams.
    for (const double side : {-20.0, 20.0}) {
        auto& b = shot<EnemyBullet2>(gunangle + side + pm(3), 5 + r(2));
        b.hit_id = hit_id;
    }
    snd_play(world(), snd::crab_fire);
    sprite_index = spr_fire;
    alarm_[2] = 1;
    ammo -= 1;
}

void Crab::user(int n) {
    if (n == 0) motion_step(1.5, 4.5);
}

void Crab::destroy() {
    World& w = world();
    scrDrop(*this, 30, 0);
    enemy::destroy();
    double a = r(360);
    // Three streaks a third of a turn apart: a start of 50 gives 50, 170 and 290. The sprite angle
    // is read from `direction`, so it must come after motion_add().
    for (int i = 0; i < 3; ++i, a += 120) {
        auto* s = w.create<AcidStreak>(x, y);
        s->motion_add(a, 8);
        s->image_angle = s->direction;
    }
}

// ---- Turtle.

void Turtle::create() {
    World& w = world();
    create_with(kTurtle);
    // After the base: `hit_id` stays none.
    looks(kTurtleLooks);
    mask_index = -1;
    // The base ran with an empty sprite set, so the shown sprite must be chosen again once the
    // looks are in.
    sprite_index = spr_idle;
    // Counting itself: four in a row sound four ways.
    const int n = w.count<Turtle>() % 4 + 1;
    // The first turtle takes number 2, the third 4 and the fourth wraps to 1. A lookup that gives
    // 0 or less falls back to the fixed sound.
    const SoundId dead = snd_named(w, "sndTurtleDead" + std::to_string(n));
    snd_dead = dead > 0 ? dead : snd::turtle_dead_fallback;
    walk = 0;
    alarm_[1] = 30 + r(90);
}

void Turtle::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void Turtle::tick() {
    alarm_[1] = 50 + r(10);
    scrTarget(*this);
    walk = 0; // any charge ends
    const Player* t = target_player();
    if (!t) return;
    bool charging;
    if (in_sight(*t) && dist(*t) < 320) {
        direction = toward(*t) + pm(30);
        charging = r(3) < 2;
    } else {
        direction = r(360);
        charging = one_in(4);
    }
    // A charge of 50 steps lasts about as long as the wait. Without one the wait is halved, 56
    // becoming 28, so the turtle decides again sooner.
    if (charging) walk = kCharge;
    else alarm_[1] /= 2;
}

void Turtle::user(int n) {
    if (n != 0) return;
    if (walk > 0) {
        walk -= 1;
        motion_add(direction, 1);
        // The hurt sprite is left alone here and in the branch below, so a hit stays visible.
        // Touch damage is rewritten on each pass and falls to 0 with the charge.
        if (sprite_index != spr_hurt) sprite_index = spr_fire;
        meleedamage = kChargeBite;
    } else {
        if (sprite_index == spr_fire) sprite_index = spr_idle;
        meleedamage = 0;
    }
    if (speed > 5) speed = 5;
}

void Turtle::destroy() {
    scrDrop(*this, 80, 0);
    enemy::destroy();
}

} // namespace hvx
