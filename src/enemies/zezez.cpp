/*
 * Drives five enemies that share one pattern: create() loads a row of stats and sets alarm 1, and
 * each tick rearms that alarm, looks for a target and picks one action by distance and dice.
 * Movement happens between ticks in user(0), which carries on with the walk or direction the last
 * tick chose. The two fireballers share their tick and differ in fire chance, speed cap and shot;
 * the two moles share theirs and differ in seen(). A branch that needs another delay overwrites
 * alarm 1 after the default was set.
 */
#include "enemies/zezez.h"

#include "core/utils.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/rockets.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/drops.h"

namespace hvx {

HVX_REGISTER(Jock)
HVX_REGISTER(FireBaller)
HVX_COLLISION(FireBaller, Wall, on_wall)
HVX_REGISTER(SuperFireBaller)
HVX_COLLISION(SuperFireBaller, Wall, on_wall)
HVX_REGISTER(Molefish)
HVX_REGISTER(Molesarge)

namespace {
namespace snd {
constexpr SoundId jock_hurt = 208, jock_dead = 210, gun = 167, second = 0;
constexpr SoundId baller_hurt = 32, baller_dead = 1078, baller_fire = 52;
constexpr SoundId super_hurt = 44, super_dead = 280, super_fire = 1038;
constexpr SoundId molefish_hurt = 113, molefish_dead = 1058, molesarge_hurt = 911, molesarge_dead = 664, shotgun = 682;
} // namespace snd

constexpr EnemyRow kJock{
    .hp = 25,
    .rads = 8,
    .bite = 2,
    .size = 2,
    .sprites = {.idle = "sprJockIdle",
                .walk = "sprJockWalk",
                .hurt = "sprJockHurt",
                .dead = "sprJockDead",
                .fire = "sprJockFire"},
    .shadow = "sprShadowBig",
    .shadow_y = 2,
    .sounds = {.hurt = snd::jock_hurt, .dead = snd::jock_dead},
};
// The idle strip also serves as the walk strip, here and in the row below.
constexpr EnemyRow kFireBaller{
    .hp = 25,
    .rads = 5,
    .sprites = {.idle = "sprFireBallerIdle",
                .walk = "sprFireBallerIdle",
                .hurt = "sprFireBallerHurt",
                .dead = "sprFireBallerDead",
                .fire = "sprFireBallerFire"},
    .shadow = "sprShadowSmall",
    .shadow_y = 6,
    .sounds = {.hurt = snd::baller_hurt, .dead = snd::baller_dead},
};
constexpr EnemyRow kSuperFireBaller{
    .hp = 60,
    .rads = 15,
    .bite = 1,
    .sprites = {.idle = "sprSuperFireBallerIdle",
                .walk = "sprSuperFireBallerIdle",
                .hurt = "sprSuperFireBallerHurt",
                .dead = "sprSuperFireBallerDead",
                .fire = "sprSuperFireBallerFire"},
    .shadow = "sprShadowSmall",
    .shadow_y = 10,
    .sounds = {.hurt = snd::super_hurt, .dead = snd::super_dead},
};
constexpr EnemyRow kMolefish{
    .hp = 6,
    .rads = 3,
    .sprites = {.idle = "sprMolefishIdle",
                .walk = "sprMolefishWalk",
                .hurt = "sprMolefishHurt",
                .dead = "sprMolefishDead"},
    .sounds = {.hurt = snd::molefish_hurt, .dead = snd::molefish_dead},
};
constexpr EnemyRow kMolesarge{
    .hp = 14,
    .rads = 6,
    .sprites = {.idle = "sprMolesargeIdle",
                .walk = "sprMolesargeWalk",
                .hurt = "sprMolesargeHurt",
                .dead = "sprMolesargeDead"},
    .sounds = {.hurt = snd::molesarge_hurt, .dead = snd::molesarge_dead},
};

} // namespace

// ---- Jock.

void Jock::create() {
    create_with(kJock);
    walk = 0;
    gunangle = r(360);
    wkick = 0;
    ammo = kRockets; // for its whole life
    // The first tick falls 30 to 120 frames after creation, so jocks created together do not act
    // in step.
    alarm_[1] = 30 + r(90);
}

void Jock::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void Jock::tick() {
    World& w = world();
    // The alarm is rearmed before anything else, so no path through the tick can leave the jock
    // without a next one.
    alarm_[1] = 20 + r(10);
    // This ends the firing pose of an earlier tick but leaves a hurt animation alone.
    if (sprite_index != spr_hurt) sprite_index = spr_idle;
    scrTarget(*this);
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        if (dist(*t) > kClose) {
            aim(*t);
            // Each rocket makes the next one rarer.
            if (ammo > 0 && r(8 - ammo) < 1) {
                // The odds are 1 in 8 - ammo: with 5 rockets left it fires on one such tick in
                // three, with the last one on one in seven.
                ammo -= 1;
                snd_play(w, snd::gun);
                sprite_index = spr_fire;
                image_index = 0;
                wkick = 4;
                // The creator is cleared once the rocket exists, so the rocket carries no link
                // back to the jock.
                shot<JockRocket>(gunangle + pm(10), 2).creator = noone;
                // The next decision comes after 8 frames instead of 20 to 30, which also cuts the
                // firing pose short.
                alarm_[1] = 8;
            } else if (r(3) < 2) {
                // Two times in three a jock that did not fire closes in, up to 40 degrees off the
                // straight line; otherwise it holds its ground.
                walk_to(toward(*t) + pm(40), 10 + r(10));
                aim(*t);
            }
        } else {
            // At 96 px or nearer it fires no rockets and charges almost straight at the target,
            // with a walk longer than the wait for the next tick.
            walk_to(toward(*t) + pm(5), 40 + r(10));
            aim(*t);
        }
        // A jock that has a target but cannot see it wanders on one tick in four; with no target
        // at all, on one in ten.
        face(*t);
    } else if (t ? one_in(4) : one_in(10)) {
        wander_aimed(20 + r(10));
    }
}

void Jock::user(int n) {
    if (n == 0) motion_step(0.8, 3);
}

void Jock::destroy() {
    scrDrop(*this, 20, 0);
    enemy::destroy();
}

// ---- FireBaller and SuperFireBaller.

void FireBallerKind::started() {
    alarm_[1] = 10 + r(10);
    if (const Player* p = world().first<Player>()) push_away(*this, p->x, p->y, 1);
}

void FireBallerKind::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

// The tick only steers: it sets direction, and user() supplies the thrust along it until the next
// tick. The roll to fire succeeds one time in three for FireBaller and four in five for
// SuperFireBaller.
void FireBallerKind::tick() {
    alarm_[1] = 20 + r(10);
    if (sprite_index != spr_hurt) sprite_index = spr_idle;
    scrTarget(*this);
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        if (fire_roll()) {
            // It backs off while it fires.
            direction = away(*t);
            throw_fire(*t);
            sprite_index = spr_fire;
            image_index = 0;
            alarm_[1] = 8;
        } else {
            direction = toward(*t) + pm(10);
        }
    } else {
        // Without a visible target it drifts, nudged at random, twice as hard when it does have a
        // target somewhere.
        motion_add(r(360), t ? 1 : 0.5);
    }
}

void FireBallerKind::user(int n) {
    if (n != 0) return;
    // Thrust follows whatever direction now holds, so after reflect() turns it at a wall it speeds
    // up along the new course. A hurt one gets no thrust and coasts.
    if (sprite_index != spr_hurt) motion_add(direction, 0.6);
    face_motion();
    // The cap comes after the thrust, so the speed that leaves this step is at most 2 for
    // FireBaller and 1.5 for SuperFireBaller.
    if (speed > cap()) speed = cap();
}

void FireBaller::create() {
    create_with(kFireBaller);
    started();
}

void FireBaller::throw_fire(const Player& t) {
    shot<Fireball>(toward(t) + pm(6), 3).creator = noone;
    snd_play(world(), snd::baller_fire);
}

void FireBaller::destroy() {
    scrDrop(*this, 0, 10);
    enemy::destroy();
}

void SuperFireBaller::create() {
    create_with(kSuperFireBaller);
    started();
}

void SuperFireBaller::throw_fire(const Player& t) {
    // The three balls share an aim but differ in speed and wobble, so they string out on the way
    // to the target.
    for (const double spd : {3.0, 4.0, 5.0}) shot<Fireball>(toward(t) + pm(6), spd);
    snd_play(world(), snd::super_fire);
}

void SuperFireBaller::destroy() {
    scrDrop(*this, 40, 0);
    scrDrop(*this, 40, 0);
    enemy::destroy();
}

// ---- Molefish and Molesarge.

void MoleKind::started() {
    walk = 0;
    gunangle = r(360);
    wkick = 0;
    // Direction and distance are rolled separately, and the move stops early if it meets something
    // solid.
    const double dir = r(360), shift = r(16);
    // A shift of 0 would mean "until contact" to the move.
    if (shift > 0) world().move_contact_solid(*this, dir, shift);
    alarm_[1] = 30 + r(90);
}

void MoleKind::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void MoleKind::tick() {
    // This is the default wait; seen() may replace it, which is why it is set before that call.
    alarm_[1] = 15 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        seen(*t);
        face(*t);
    } else if (t ? one_in(4) : one_in(10)) {
        motion_add(r(360), 0.4);
        walk = 20 + r(10);
        // The next tick comes 5 frames after the walk count: a walk of 20 gives an alarm of 25.
        alarm_[1] = walk + 5;
        // direction is the sum of the old motion and the nudge, so the gun points along the real
        // course and not along the random angle.
        gunangle = direction;
        face_motion();
    }
}

void MoleKind::sidestep(const Player& t) {
    const double side = r(2) < 1 ? 1 : -1;
    // The step goes 45 to 135 degrees off the line to the target, on either side: near 45 it
    // closes in, at 90 it circles, near 135 it backs away.
    walk_to(toward(t) + side * (45 + r(90)), 10 + r(10));
    aim(t);
}

void Molefish::create() {
    create_with(kMolefish);
    started();
}

void Molefish::seen(const Player& t) {
    World& w = world();
    // Exactly 96 px still counts as too close, so the molefish flees rather than shoots there.
    if (dist(t) <= kClose) {
        walk_to(away(t) + pm(10), 20 + r(10));
        aim(t);
    } else if (one_in(4)) {
        aim(t);
        snd_play(w, snd::gun);
        wkick = 4;
        shot<EnemyBullet1>(gunangle + pm(2), 4);
        snd_play(w, snd::second);
        alarm_[1] = 20 + r(5);
    } else {
        sidestep(t);
    }
}

void Molefish::draw() {
    World& w = world();
    if (w.renderer) draw_gunner(sprite_named(w, "sprMolefishGun"), 0);
}

void Molefish::destroy() {
    scrDrop(*this, 12, 0);
    enemy::destroy();
}

void Molesarge::create() {
    create_with(kMolesarge);
    started();
}

void Molesarge::seen(const Player& t) {
    World& w = world();
    // At 120 px or more it approaches without firing, so the fan is used only at shorter range.
    if (dist(t) >= kReach) {
        walk_to(toward(t) + pm(10), 30 + r(10));
        aim(t);
    } else if (one_in(3)) {
        snd_play(w, snd::shotgun);
        snd_play(w, snd::gun);
        // The error of up to 10 degrees is put into gunangle once, so the whole fan and the recoil
        // share it and the pellets keep their spacing.
        gunangle = toward(t) + pm(10);
        wkick = 8;
        motion_add(gunangle + 180, kRecoil);
        // The pellets leave 15 degrees apart across 60 degrees, each with its own speed from 10 to
        // 12, so the fan loosens as it flies.
        for (const double turn : {0.0, -15.0, 15.0, -30.0, 30.0}) shot<EnemyBullet3>(gunangle + turn, 10 + r(2));
        alarm_[1] = 30 + r(5);
    } else {
        sidestep(t);
    }
}

void Molesarge::draw() {
    World& w = world();
    if (w.renderer) draw_gunner(sprite_named(w, "sprMolesargeGun"), 0);
}

void Molesarge::destroy() {
    scrDrop(*this, 80, 0);
    enemy::destroy();
}

} // namespace hvx
