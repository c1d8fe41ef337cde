/*
 * Runs two armed gators on one shared body: each tick picks a warned shot, a sidestep, backing off
 * or wandering, and the virtual fire() supplies the shot. Alarm 1 paces the ticks, alarm 2 holds
 * the delay between warning and shot, and the owner step, user(0), does the moving. The shotgun
 * gator may be swapped for the flak one at birth.
 */
#include "enemies/gators.h"

#include "core/utils.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "render/back_cont.h"
#include "run/game_cont.h"
#include "world/drops.h"
#include "world/flung_fx.h"
#include "world/fx.h"

namespace hvx {

HVX_REGISTER(Gator)
HVX_REGISTER(BuffGator)
HVX_REGISTER(GatorSmoke)

namespace {
namespace snd {
constexpr SoundId hurt = 268, dead = 267, shotgun = 108, flak = 90;
}
constexpr EnemyRow kGator{
    .hp = 12,
    .rads = 8,
    .sprites = {.idle = "sprGatorIdle", .walk = "sprGatorWalk", .hurt = "sprGatorHurt", .dead = "sprGatorDead"},
    .sounds = {.hurt = snd::hurt, .dead = snd::dead},
};
constexpr EnemyRow kBuffGator{
    .hp = 30,
    .rads = 12,
    .sprites = {.idle = "sprBuffGatorIdle",
                .walk = "sprBuffGatorWalk",
                .hurt = "sprBuffGatorHurt",
                .dead = "sprBuffGatorDead"},
    .sounds = {.hurt = snd::hurt, .dead = snd::dead},
};
constexpr EnemySprites kSmoking{.idle = "sprGatorSmokeIdle",
                                .walk = "sprGatorSmokeWalk",
                                .hurt = "sprGatorSmokeHurt",
                                .dead = "sprGatorDead"};
} // namespace

void GatorBody::start(const EnemyRow& row) {
    create_with(row);
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 30 + r(90);
    wkick = 0;
}

void GatorBody::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) warned_shot();
    else enemy::alarm(n);
}

void GatorBody::tick() {
    // Rearmed first, so every path leaves a next tick set. The interval, at least 20 or 30 frames,
    // outlasts the warning of 10 or 15, so the shot comes before the next tick.
    alarm_[1] = rearm();
    scrTarget(*this);
    Player* t = target_player();
    if (t && in_sight(*t)) {
        const double d = dist(*t);
        // Open at both ends: at exactly 48 or 128 back_off() is called instead.
        if (d > 48 && d < 128) {
            if (one_in(3)) {
                alarm_[2] = warn_delay();
                aim(*t);
                world().create<HitWarning>(x, y - 16);
            } else {
                walk_to(toward(*t) + pm(90), 10 + r(10));
                aim(*t);
            }
        } else {
            back_off(*t);
        }
        face(*t);
    } else if (t ? one_in(4) : one_in(10)) {
        wander_aimed(20 + r(10));
    }
}

void GatorBody::warned_shot() {
    // The target may have gone since the warning: then no shot, and the tick keeps its time.
    scrTarget(*this);
    // Sight is not asked for again: a target that went behind a wall since the warning still draws
    // the shot.
    Player* t = target_player();
    if (!t) return;
    aim(*t);
    fire();
    BackCont::add_shake(world(), 1);
    wkick = 8;
    alarm_[1] = 20 + r(5);
}

void GatorBody::user(int n) {
    if (n == 0) motion_step(0.8, 3);
}

void GatorBody::draw() { draw_gunner(sprite_named(world(), gun()), 0); }

void Gator::create() {
    World& w = world();
    start(kGator);
    const GameCont* gc = game_cont(w);
    // The chance grows with hard: 6 gives 6 in 30, one in five. Without a player or a GameCont it
    // stays a Gator.
    if (w.exists<Player>() && gc && r(30) < gc->hard) {
        w.create<BuffGator>(x, y);
        change_kind<Wind>(*this);
    }
}

void Gator::fire() {
    snd_play(world(), snd::shotgun);
    for (int i = 0; i < 6; ++i) shot<EnemyBullet3>(gunangle + pm(25), 10 + r(4));
}

void Gator::destroy() {
    scrDrop(*this, 16, 0);
    enemy::destroy();
}

void BuffGator::create() { start(kBuffGator); }

void BuffGator::fire() {
    snd_play(world(), snd::flak);
    shot<EnemyFlak>(gunangle + pm(25), 8 + r(2));
}

void BuffGator::destroy() {
    World& w = world();
    scrDrop(*this, 32, 0);
    const double casing = sprite_named(w, "sprShotShell");
    double a = r(360);
    // Steps of 90 degrees put the 18 shells on four headings, five on two of them and four on the
    // others.
    for (int i = 0; i < 18; ++i, a += 90) {
        auto* s = w.create<Shell>(x, y);
        s->motion_add(a, 4 + r(2));
        s->sprite_index = casing;
    }
    enemy::destroy();
}

// Never made by the game itself; kept for what may call it.
void GatorSmoke::create() {
    // start() and not Gator::create(), so no roll for the swap to BuffGator is made here.
    start(kGator);
    looks(kSmoking);
    sprite_index = spr_idle;
    alarm_[1] = 0;
}

void GatorSmoke::user(int n) {
    if (n != 0) return;
    looks(kGator.sprites);
    alarm_[1] = 90 + r(90);
    change_kind<Gator>(*this);
}

} // namespace hvx
