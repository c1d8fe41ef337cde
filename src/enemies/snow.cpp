/*
 * Runs the frozen city's car-throwing robots, the thrown car and the wolves. A robot is one
 * instance that switches kind: a SnowBot touching a Car becomes a SnowBotCar, and that one's throw
 * turns it back and creates a CarThrow. Alarm 1 makes the decisions in tick(), which sets the aim
 * or heading, walk and the sprite; user event 0 then turns these into thrust and a speed cap. The
 * sprite is therefore state as well as picture, since the caps and the wolf's dust go by spr_fire.
 */
#include "enemies/snow.h"

#include "core/areas.h"
#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "run/tiles.h"
#include "world/decals.h"
#include "world/drops.h"
#include "world/explosive_props.h"
#include "world/flames.h"
#include "world/fx.h"
#include "world/puffs.h"
#include "world/world_rules.h"

namespace hvx {

HVX_REGISTER(SnowBot)
HVX_REGISTER(SnowBotCar)
HVX_REGISTER(CarThrow)
HVX_REGISTER(Wolf)
HVX_COLLISION(SnowBot, Car, on_car)
HVX_COLLISION(CarThrow, Wall, on_wall)
HVX_COLLISION(CarThrow, hitme, on_hitme)
HVX_COLLISION(Wolf, Wall, on_wall)

namespace {
namespace snd {
constexpr SoundId bot_hurt = 439, bot_dead = 440, charge = 441, charge2 = 444, lift = 442, toss = 443;
constexpr SoundId wolf_hurt = 490, wolf_dead = 489, wolf_lunge = 488, car_hurt = 219, car_blast = 23;
} // namespace snd

constexpr EnemyRow kSnowBot{
    .hp = 15,
    .rads = 5,
    .size = 2,
    .sprites = {.idle = "sprSnowBotIdle",
                .walk = "sprSnowBotWalk",
                .hurt = "sprSnowBotHurt",
                .dead = "sprSnowBotDead",
                .fire = "sprSnowBotFire"},
    .shadow_y = 1,
    .sounds = {.hurt = snd::bot_hurt, .dead = snd::bot_dead},
};
constexpr EnemyRow kWolf{
    .hp = 16,
    .rads = 6,
    .bite = 3,
    .sprites = {.idle = "sprWolfIdle",
                .walk = "sprWolfWalk",
                .hurt = "sprWolfHurt",
                .dead = "sprWolfDead",
                .fire = "sprWolfFire"},
    .sounds = {.hurt = snd::wolf_hurt, .dead = snd::wolf_dead},
};
} // namespace

// ---------------------------------------------------------------- robots

void SnowBody::alarm(int n) {
    // settled_idle() is virtual, so alarm 2 gives the sprite of the kind the robot is by then,
    // replacing the lift or throw animation.
    if (n == 1) tick();
    else if (n == 2) spr_idle = sprite_named(world(), settled_idle());
    else enemy::alarm(n);
}

void SnowBody::stroll_tick() {
    const Player* t = target_player();
    // A fifth of the calls pick a new heading and 30 steps for walk_along_aim(). With a target,
    // face() below overrides face_motion() unless both share the same x.
    if (one_in(5)) {
        gunangle = r(360);
        walk = 30;
        face_motion();
    }
    if (t) face(*t);
}

void SnowBody::walk_along_aim() {
    if (walk > 0) {
        walk -= 1;
        motion_add(gunangle, 1);
    }
}

void SnowBot::create() {
    create_with(kSnowBot);
    spr_shadow_y = 1;
    walk = 0;
    alarm_[1] = 80;
}

void SnowBot::tick() {
    alarm_[1] = 40;
    scrTarget(*this);
    meleedamage = 0;
    sprite_index = spr_idle;
    // In the test below the roll comes last, so a random draw is spent only with a target nearer
    // than 120.
    const Player* t = target_player();
    // Sight is not needed for the charge.
    if (t && dist(*t) < 120 && one_in(4)) {
        snd_play(world(), snd::charge);
        snd_play(world(), snd::charge2);
        // Matches the 40 on alarm 1: the push along this fixed aim lasts until the next decision,
        // which clears the damage again.
        walk = 40;
        gunangle = toward(*t) + pm(15);
        meleedamage = 4;
        sprite_index = spr_fire;
        face(*t);
        return;
    }
    stroll_tick();
}

void SnowBot::user(int n) {
    if (n != 0) return;
    World& w = world();
    walk_along_aim();
    if (walk > 0 && meleedamage != 0 && sprite_index != spr_hurt) {
        if (one_in(2)) w.create<Dust>(x - 4 + r(8), y + 4 + r(4));
        sprite_index = spr_fire;
    }
    // The cap goes by the sprite, not by the damage: a charging robot drops from 8 to 3 while its
    // hurt sprite shows.
    const double cap = sprite_index == spr_fire ? 8 : 3;
    if (speed > cap) speed = cap;
}

void SnowBot::on_car(Car& car) {
    World& w = world();
    if (!car.exists() || !exists()) return;
    // The car goes in a gust.
    w.change_type(car, Wind::static_type(), ChangeMode::CreateOnly);
    alarm_[1] = 40;
    snd_play(w, snd::lift);
    spr_idle = sprite_named(w, "sprSnowBotCarLift");
    spr_walk = sprite_named(w, "sprSnowBotCarWalk");
    spr_hurt = sprite_named(w, "sprSnowBotCarHurt");
    meleedamage = 0;
    alarm_[2] = 10;
    // Kept in a local because the change of kind hands back a new pointer, and the robot is
    // touched only through that afterwards.
    const double lift = spr_idle;
    speed = 0;
    walk = 0;
    if (SnowBotCar* c = change_kind<SnowBotCar>(*this)) {
        c->sprite_index = lift;
        c->image_index = 0;
    }
}

void SnowBot::destroy() {
    scrDrop(*this, 40, 8);
    enemy::destroy();
}

void SnowBotCar::tick() {
    World& w = world();
    alarm_[1] = 40;
    scrTarget(*this);
    meleedamage = 0;
    sprite_index = spr_idle;
    const Player* t = target_player();
    // Unlike the charge this needs a clear line. The roll comes before the distance, so a draw is
    // spent on a visible target even beyond 160.
    if (t && in_sight(*t) && one_in(3) && dist(*t) < 160) {
        gunangle = toward(*t) + pm(4);
        spr_idle = sprite_named(w, "sprSnowBotThrow");
        spr_walk = sprite_named(w, "sprSnowBotWalk");
        spr_hurt = sprite_named(w, "sprSnowBotHurt");
        alarm_[2] = 12.5;
        const double toss = spr_idle;
        speed = 0;
        snd_play(w, snd::toss);
        // Copied before the change of kind, as the car is created after it and needs the thrower's
        // place, side and aim.
        const double tx = x, ty = y, side = team, aim_at = gunangle;
        if (SnowBot* b = change_kind<SnowBot>(*this)) {
            b->sprite_index = toss;
            b->image_index = 0;
        }
        auto* car = w.create<CarThrow>(tx, ty);
        // on_hitme() spares this side, so the car does not blow up on its thrower as it appears.
        car->team = side;
        car->motion_add(aim_at, 12);
        return;
    }
    stroll_tick();
}

void SnowBotCar::user(int n) {
    if (n != 0) return;
    walk_along_aim();
    const double cap = sprite_index == spr_fire ? 3 : 1;
    if (speed > cap) speed = cap;
}

void SnowBotCar::destroy() {
    enemy::destroy();
    world().create<Car>(x, y); // the car outlives its carrier
}

// ---------------------------------------------------------------- the thrown car

void CarThrow::create() {
    World& w = world();
    max_hp = 20;
    size = 1;
    const bool snow = run_area_is(w, area::frozen_city) && w.exists<Player>();
    spr_idle = sprite_named(w, snow ? "sprFrozenCar" : "sprCarIdle");
    spr_hurt = sprite_named(w, snow ? "sprFrozenCarHurt" : "sprCarHurt");
    spr_dead = sprite_named(w, "sprCarDead");
    prop::create();
    snd_hurt = snd::car_hurt;
    image_angle = w.rand.random(360);
}

void CarThrow::beginStep() {
    hurt_flash();
    if (broken_now()) return;
    // Set anew at every step, so nothing that slows the car lasts.
    speed = 12;
    count_inframes();
}

void CarThrow::on_hitme(hitme& other) {
    if (other.team != team) instance_destroy();
}

void CarThrow::destroy() {
    World& w = world();
    for (int i = 0; i < 4; ++i) w.create<Explosion>(x + w.rand.random_range(-3, 3), y + w.rand.random_range(-3, 3));
    w.create<Scorchmark>(x, y + 6);
    prop::destroy();
    snd_play(w, snd::car_blast);
    // At least two flames, each slid 4 to 20 px in a random direction but stopped by solids.
    for (double n = 2 + w.rand.irandom(3); n > 0; --n)
        if (Instance* f = spawn<GroundFlame>(w, x, y)) w.move_contact_solid(*f, w.rand.random(360), 4 + w.rand.random(16));
}

void CarThrow::draw() {
    Renderer* rd = world().renderer;
    if (rd && sprite_index >= 0)
        rd->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y - 4, image_xscale, 1, image_angle,
                            c_white, image_alpha);
}

// ---------------------------------------------------------------- wolves

void Wolf::create() {
    World& w = world();
    create_with(kWolf);
    alarm_[1] = 60 + r(40);
    walk = 30;
    if (const Player* p = w.first<Player>()) {
        motion_add(away(*p), 1);
        walk = 30;
    }
}

void Wolf::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) {
        World& w = world();
        // The spread follows the heading at this moment, not the one at the lunge's start: at 90
        // the shots go to 90, 110 and 70.
        for (double a : {0.0, 20.0, -20.0}) {
            auto* b = w.create<EnemyBullet1>(x, y);
            b->motion_add(direction + a, 4);
            b->image_angle = b->direction;
            b->team = team;
            b->hit_id = spr_idle;
        }
        walk = 0;
    } else enemy::alarm(n);
}

void Wolf::tick() {
    alarm_[1] = 30 + r(20);
    // The run lasts until the next decision, unless a branch below or alarm 2 stops it.
    walk = alarm_[1];
    scrTarget(*this);
    if (sprite_index == spr_fire) sprite_index = spr_idle;
    const Player* t = target_player();
    if (!t) {
        motion_add(r(360), 2);
        return;
    }
    if (in_sight(*t)) {
        if (one_in(2)) {
            snd_play_hit_big(*this, snd::wolf_lunge, 0.2);
            direction = toward(*t);
            sprite_index = spr_fire;
            image_index = 0;
            // The shots come 10 frames into the lunge; the fire sprite, and with it the higher
            // cap, is dropped by the tick at 30.
            alarm_[2] = 10;
            alarm_[1] = 30;
        } else {
            direction = toward(*t) + pm(15);
            if (one_in(4)) speed = walk = 0;
        }
        return;
    }
    if (one_in(3)) speed = walk = 0;
    // From a standstill the two pushes give 0.5 to 3.5: the random one is stronger, so a wolf
    // without sight can drift away from its target.
    motion_add(r(360), 2);
    motion_add(toward(*t), 1.5);
}

void Wolf::user(int n) {
    if (n != 0) return;
    if (sprite_index != spr_hurt && walk > 0) {
        motion_add(direction, 1);
        walk -= 1;
    }
    face_motion();
    double cap = 3.5;
    if (sprite_index == spr_fire) {
        world().create<Dust>(x - 3 + r(6), y + r(6));
        cap = 5;
    }
    if (speed > cap) speed = cap;
}

} // namespace hvx
