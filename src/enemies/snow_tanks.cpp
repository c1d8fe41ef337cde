/*
 * Drives the frozen city's two tanks and the wreck they leave. Two alarms share the work in
 * SnowTankBody: alarm 1 runs tick(), which picks a heading and may start an attack, and alarm 2
 * runs stream(), which fires one pair of shots and sets itself again until ammo is gone. So ammo
 * is shot count, busy flag and the switch for the laser sight at once. figures() gives each kind
 * its numbers. On death a SnowTankExplode takes over, and its alarm makes the explosions, the
 * corpse and the flames.
 */
#include "enemies/snow_tanks.h"

#include "core/utils.h"
#include "enemies/scrapyard.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/rockets.h"
#include "render/back_cont.h"
#include "run/game_cont.h"
#include "world/ambient_fx.h"
#include "world/drops.h"
#include "world/effects.h"
#include "world/flames.h"
#include "world/puffs.h"
#include "world/world_rules.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(SnowTank)
HVX_REGISTER(GoldSnowTank)
HVX_REGISTER(SnowTankExplode)
HVX_FIELDS(SnowTank, t) { t.flag("rest", &SnowTank::rest).number("wave", &SnowTank::wave); }
HVX_FIELDS(GoldSnowTank, t) { t.flag("rest", &GoldSnowTank::rest).number("wave", &GoldSnowTank::wave); }
HVX_FIELDS(SnowTankExplode, t) {
    t.numbers("alarm", &SnowTankExplode::alarm_)
        .number("size", &SnowTankExplode::size)
        .asset("hit_id", &SnowTankExplode::hit_id);
}

namespace {
namespace snd {
constexpr SoundId hurt = 434, dead = 733, gold_hurt = 969, gold_dead = 886;
constexpr SoundId first_pair = 433, gold_rocket = 881, wreck = 684;
} // namespace snd

constexpr EnemyRow kSnowTank{
    .hp = 50,
    .rads = 10,
    .size = 2,
    .sprites = {.idle = "sprSnowTankIdle",
                .walk = "sprSnowTankWalk",
                .hurt = "sprSnowTankHurt",
                .dead = "sprSnowTankDead"},
    .shadow = "sprShadowBig",
    .shadow_y = 3,
    .sounds = {.hurt = snd::hurt, .dead = snd::dead},
};
constexpr EnemyRow kGoldSnowTank{
    .hp = 70,
    .rads = 13,
    .size = 2,
    .sprites = {.idle = "sprGoldSnowTankIdle",
                .walk = "sprGoldSnowTankWalk",
                .hurt = "sprGoldSnowTankHurt",
                .dead = "sprGoldTankDead"},
    .shadow = "sprShadowBig",
    .shadow_y = 3,
    .sounds = {.hurt = snd::gold_hurt, .dead = snd::gold_dead},
};
} // namespace

// create_with runs first, so the values set below it have the last word.
void SnowTankBody::start(const EnemyRow& row, double first_tick) {
    create_with(row);
    corpse = 0; // the wreck leaves it
    alarm_[1] = first_tick;
    ammo = 0;
    gunangle = r(360);
    rest = 0;
    wave = 0;
}

void SnowTankBody::sound(SoundId s) {
    if (figures().gold) snd_play_hit_big(*this, s, 0.1);
    else snd_play(world(), s);
}

void SnowTankBody::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) stream();
    else enemy::alarm(n);
}

void SnowTankBody::tick() {
    const Figures& f = figures();
    alarm_[1] = f.rearm_base + r(f.rearm_range);
    // Clears the rest that stream() sets at its end, so the tank drives again.
    rest = 0;
    scrTarget(*this);
    const Player* t = target_player();
    if (!t || !in_sight(*t)) {
        motion_add(r(360), 0.5);
        return;
    }
    const double d = dist(*t);
    // ammo must be 0, because ticks keep coming during an attack: a plain tank's takes 40 frames
    // of charge and 16 pairs 2 frames apart, 72 in all, while the next tick is due in 40 to 70.
    if (ammo == 0 && one_in(f.odds) && d > 64 && d < f.far) {
        sound(f.charge_snd);
        // The aim is taken once, here; later ticks change direction but not gunangle, so the
        // stream does not follow the target.
        aim(*t);
        alarm_[2] = f.charge;
        ammo = 16;
    }
    const double side = world().rand.choose({1.0, -1.0});
    // With the target at 0 the plain tank heads for 70 to 110 on either side, the gold one for 30
    // to 110 on one side.
    direction = f.gold ? toward(*t) + 70 + side * r(40) : toward(*t) + side * (70 + r(40));
}

void SnowTankBody::stream() {
    World& w = world();
    const Figures& f = figures();
    if (ammo > 0) {
        // Only the first call of an attack sees the full 16.
        if (ammo == 16) {
            if (f.gold) {
                auto* rk = w.create<JockRocket>(x, y);
                rk->motion_add(gunangle, 2);
                rk->image_angle = rk->direction;
                rk->sprite_index = sprite_named(w, "sprGoldRocket");
                rk->team = team;
                rk->hit_id = hit_id;
                sound(snd::gold_rocket);
            } else {
                sound(snd::first_pair);
            }
        }
        sound(f.shot_snd);
        for (double s : {1.0, -1.0}) {
            // Two mirrored shots around the aim. wave grows 0.1 a pair, so a plain tank's first
            // attack opens from 0 to about 20 degrees each way, and the next starts at 1.6
            // radians.
            const double a = gunangle + s * f.amplitude * std::sin(wave);
            auto* b = w.create<EnemyBullet4>(x, y);
            b->motion_add(a, 12);
            b->image_angle = b->direction;
            b->team = team;
            b->hit_id = hit_id;
            if (!f.gold) b->creator = id;
        }
        alarm_[2] = 2;
        wave += 0.1;
        ammo -= 1;
        return;
    }
    sound(f.end_snd);
    rest = 1;
    // Overrides the pending decision, so the rest lasts 10 frames.
    alarm_[1] = 10;
    sprite_index = spr_idle;
    image_index = 0;
}

void SnowTankBody::user(int n) {
    if (n != 0) return;
    if (sprite_index != spr_hurt && rest != 1) motion_add(direction, 0.6);
    face_motion();
    if (speed > 1.5) speed = 1.5;
}

void SnowTankBody::draw() {
    if (ammo > 0) draw_laser_sight(*this, gunangle);
    draw_body();
}

// ---- the plain tank

const SnowTankBody::Figures& SnowTank::figures() const {
    static constexpr Figures kFigures{40, 30, 6, 240, 40, 20, 438, 437, 436, false};
    return kFigures;
}

void SnowTank::create() {
    World& w = world();
    start(kSnowTank, 30 + r(10));
    // Later levels of the area meet the gold one now and then, harder runs always.
    const GameCont* gc = game_cont(w);
    // At hard 0 the chance is 0.5 in 40, about 1 percent; at 20 it is 2.5 percent, and from 39.5
    // up it is certain.
    if (gc && gc->subarea > 1 && r(40 - gc->hard) <= 0.5) {
        w.create<GoldSnowTank>(x, y);
        // false skips destroy(), so the replaced tank leaves no wreck, drops or smoke.
        instance_destroy(false);
    }
}

void SnowTank::destroy() {
    World& w = world();
    speed = 0;
    enemy::destroy();
    scrDrop(*this, 50, 0);
    scrDrop(*this, 50, 0);
    BackCont::add_shake(w, 5);
    w.create<SnowTankExplode>(x, y);
    for (int a = 0; a < 360; a += 30) spawn_moving<Smoke>(w, x, y, a, 5);
    snd_play_hit_big(*this, snd_dead, 0.1);
}

// ---- the gold tank

const SnowTankBody::Figures& GoldSnowTank::figures() const {
    static constexpr Figures kFigures{15, 5, 2, 160, 10, 15, 884, 882, 885, true};
    return kFigures;
}

void GoldSnowTank::create() { start(kGoldSnowTank, 120 + r(10)); }

void GoldSnowTank::user(int n) {
    SnowTankBody::user(n);
    if (n != 0) return;
    if (one_in(4)) world().create<CaveSparkle>(x - 8 + r(16), y - 10 + r(16));
}

void GoldSnowTank::destroy() {
    World& w = world();
    speed = 0;
    enemy::destroy();
    auto* e = w.create<SnowTankExplode>(x, y);
    // Set after create() has put the plain sprite there; the wreck's alarm reads the kind from it
    // to choose the corpse.
    e->sprite_index = sprite_named(w, "sprGoldTankExplode");
    e->size = size;
    e->mask_index = mask_index;
    e->hit_id = hit_id;
    e->image_xscale = right;
}

// ---- the wreck

void SnowTankExplode::create() {
    sprite_index = sprite_named(world(), "sprSnowTankExplode");
    image_speed = 0.4;
    alarm_[1] = 15;
}

void SnowTankExplode::alarm(int n) {
    if (n != 1) return;
    World& w = world();
    snd_play(w, snd::wreck);
    for (int i = 0; i < 3; ++i) {
        auto* b = w.create<Explosion>(x + w.rand.random_range(-4, 4), y + w.rand.random_range(-4, 4));
        b->hit_id = sprite_index;
    }
    const bool gold = sprite_index == sprite_named(w, "sprGoldTankExplode");
    auto* c = w.create<Corpse>(x, y);
    c->size = 2;
    c->sprite_index = sprite_named(w, gold ? "sprGoldTankDead" : "sprSnowTankDead");
    for (int i = 0; i < 5; ++i)
        if (Instance* f = spawn<GroundFlame>(w, x, y)) w.move_contact_solid(*f, w.rand.random(360), 8 + w.rand.random(16));
    instance_destroy();
}

} // namespace hvx
