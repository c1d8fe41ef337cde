/*
 * Runs four burning or bursting shots. The small flame hurts without ending, drifts and clings
 * until its animation is over; the flame ball sheds such flames through make_flame on its way and
 * in its burst. The trap fire burns by side and is held back by its own side and neutrals; the
 * blood ball scatters explosions until its fuse or a hit sets off a ring of them. The small flame
 * and the trap fire remove themselves at creation in the oasis, so a flame just made may already
 * be gone.
 */
#include "projectiles/flames.h"

#include "bosses/bosses.h"
#include "enemies/kinds.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/ability_objects.h"
#include "projectiles/blasts.h"
#include "projectiles/recoil.h"
#include "render/back_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(Flame)
HVX_FIELDS(Flame, t) {
    t.whole("immune", &Flame::immune, 0, 2);
}
HVX_COLLISION(Flame, hitme, on_hitme)
HVX_COLLISION(Flame, Wall, on_wall)
HVX_REGISTER(FlameBall)
HVX_FIELDS(FlameBall, t) {
    t.asset("snd", &FlameBall::snd);
}
HVX_COLLISION(FlameBall, hitme, on_hitme)
HVX_COLLISION(FlameBall, Wall, on_wall)
HVX_REGISTER(TrapFire)
HVX_COLLISION(TrapFire, hitme, on_hitme)
HVX_COLLISION(TrapFire, Wall, on_wall)
HVX_COLLISION(TrapFire, Tangle, on_tangle)
HVX_REGISTER(BloodBall)
HVX_FIELDS(BloodBall, t) {
    t.asset("snd", &BloodBall::snd).number("spin", &BloodBall::spin);
}
HVX_COLLISION(BloodBall, hitme, on_hitme)
HVX_COLLISION(BloodBall, Wall, on_wall)

namespace {
constexpr int kLife = 0, kStreak = 1;
constexpr SoundId kSndBurn = 485, kSndHitWall = 161, kSndFlameBall = 876, kSndFlameBallBurst = 875;
constexpr SoundId kSndBloodBall = 853, kSndBloodBallBurst = 852;
constexpr double kCap = 16;

bool under_water(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->area == area::oasis;
}

} // namespace

Flame* make_flame(World& w, double x, double y, double dir, double spd, TeamId team, double hit_id) {
    auto* f = w.create<Flame>(x, y);
    // In the oasis create() has already removed the flame, so callers can get nullptr and have to
    // test before using the result.
    if (!f->exists()) return nullptr;
    f->motion_add(dir, spd);
    f->team = team;
    f->hit_id = hit_id;
    return f;
}

// ---- Flame.

void Flame::create() {
    World& w = world();
    projectile::create();
    typ = projectile_kind::destroyed;
    sprite_index = sprite_of(w, "sprFlame");
    image_speed = w.rand.random_range(0.3, 0.5);
    friction = 0.15;
    image_angle = w.rand.random(360);
    if (under_water(w)) instance_destroy(false);
}

void Flame::step() { direction += world().rand.random_range(-3, 3); }

void Flame::on_wall(Wall&) {
    world().move_bounce_solid(*this);
    speed /= 3;
}

void Flame::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (t.inframes > 0 || !may_hurt(t)) return;
    World& w = world();
    // An immune target is still burned until it has 4 hp or less, then takes 0: at 5 hp one hit
    // leaves 3 and the next leaves it there. So these flames alone don't kill it, though push,
    // sound and inframes go on.
    immune = boiling_immune(t) && t.hp <= 4 ? 2 : 0;
    snd_play_hit(*this, kSndBurn, 0.2);
    hurt(t, immune == 2 ? 0 : 2);
    t.inframes = 5;
    push_plain(t, 0.5);
    hurt_sound(t);
    // It clings to what it burns.
    x = (x + t.x) / 2 + w.rand.random_range(-3, 3);
    y = (y + t.y) / 2 + w.rand.random_range(-3, 3);
    speed *= 0.8;
}

void Flame::animationEnd() {
    World& w = world();
    if (chance_in(w, 2)) w.create<Smoke>(x, y);
    instance_destroy();
}

// ---- FlameBall.

void FlameBall::create() {
    World& w = world();
    projectile::create();
    typ = projectile_kind::deflected;
    sprite_index = sprite_of(w, "sprFlameBall");
    snd = kSndFlameBall;
    // Loops until destroy() stops it; `snd` keeps the id for that.
    snd_loop(w, snd);
    dmg = 24;
    hit_id = -1;
    image_angle = w.rand.random(360);
    alarm_[kLife] = 140;
    image_speed = 0.4;
    // Over the 140 frames of the alarm this takes 2.8 off the speed, so a ball started faster ends
    // by the alarm, a slower one when step() finds it at rest.
    friction = 0.02;
}

void FlameBall::alarm(int n) {
    if (n == kLife) instance_destroy();
}

void FlameBall::step() {
    World& w = world();
    view_shake_at_least(w, 2);
    x += w.rand.random_range(-1, 1);
    y += w.rand.random_range(-1, 1);
    for (int i = 0; i < 2; ++i) {
        // Two passes a step, each a turn of 6 * speed and a pair of flames back to back. At speed
        // 4 that is 24 degrees a pass, so 48 degrees and four flames a step; the turn shrinks as
        // the ball slows.
        image_angle += 6 * speed;
        for (const double d : {image_angle, image_angle + 180})
            make_flame(w, x, y, d, w.rand.random_range(2, 3), team, hit_id);
    }
    if (speed == 0) instance_destroy();
}

void FlameBall::on_wall(Wall&) {
    instance_destroy();
    world().create<Dust>(x, y);
    snd_play_hit(*this, kSndHitWall, 0.2);
}

void FlameBall::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    view_shake(world(), 1);
    // It stops in front of what it burns.
    x -= hspeed;
    y -= vspeed;
    // A target still showing its hurt takes no new damage, but the ball is held back all the same
    // and keeps burning in place: hits don't end it.
    if (!shows_own_hurt(t)) {
        if (t.is<Player>()) t.last_hit = hit_id;
        hurt(t, dmg);
        push_clamped(t, 32, kCap);
    }
    hurt_sound(t);
}

void FlameBall::destroy() {
    World& w = world();
    snd_stop(w, snd);
    snd_play_hit_big(*this, kSndFlameBallBurst, 0.3);
    w.create<PortalClear>(x, y);
    for (int i = 0; i < 20; ++i) make_flame(w, x, y, w.rand.random(360), w.rand.random_range(6, 8), team, hit_id);
}

// ---- TrapFire.

void TrapFire::create() {
    World& w = world();
    projectile::create();
    sprite_index = sprite_of(w, "sprTrapFire");
    image_speed = w.rand.random_range(0.2, 0.3);
    image_angle = w.rand.random(360);
    hit_id = -1;
    typ = projectile_kind::destroyed;
    team = team::enemies;
    if (under_water(w)) instance_destroy(false);
}

void TrapFire::hold() {
    // Undoes this step's motion, so the fire stays against what it touched.
    x = xprevious;
    y = yprevious;
}

void TrapFire::on_hitme(hitme& t) {
    if ((t.is<LilHunter>() || t.is<Salamander>()) && t.team == team) return;
    // Three cases: another side's target is burned, a neutral or own one holds the fire back, and
    // a fire wearing sprFireLilHunter passes through the latter.
    if (t.team != team && t.team != team::neutral) {
        const bool immune = boiling_immune(t);
        if (t.inframes <= 0 && !shows_own_hurt(t)) {
            hurt_sound(t);
            hurt_floored(t, 1, immune);
            if (!immune) t.inframes = 5;
            hurt(t, 0);
            view_shake(world(), 3);
        }
    } else if (!wears(*this, "sprFireLilHunter")) {
        hold();
    }
    if (hit_id > 0) t.last_hit = hit_id;
}

// ---- BloodBall.

void BloodBall::create() {
    // Every field its own: no grenade creation.
    World& w = world();
    hit_id = -1;
    creator = noone;
    sprite_index = sprite_of(w, "sprBloodBall");
    friction = 0.02;
    alarm_[0] = 300; // the fuse
    image_speed = 0.4;
    typ = projectile_kind::deflected;
    // Waits a frame because the streaks follow `direction`, which the firer can set only after
    // create(): for a ball flying at 90 they point to 90, 105 and 75.
    alarm_[kStreak] = 1;
    spin = w.rand.random_range(10, 20) * w.rand.choose({-1.0, 1.0});
    flash_at = 0;
    snd = kSndBloodBall;
    snd_play(w, snd);
}

void BloodBall::alarm(int n) {
    if (n == 0) {
        instance_destroy();
        return;
    }
    if (n != kStreak) return;
    World& w = world();
    for (const double d : {0.0, 15.0, -15.0}) w.create<BloodStreak>(x, y)->image_angle = direction + d;
}

void BloodBall::step() {
    World& w = world();
    image_angle += spin;
    if (chance_in(w, 6))
        w.create<MeatExplosion>(x + w.rand.random_range(-5, 5), y + w.rand.random_range(-5, 5))->hit_id = hit_id;
}

void BloodBall::on_hitme(hitme& t) {
    if (!other_side(t)) return;
    instance_destroy();
    hurt_sound(t);
    if (t.is<Player>()) t.last_hit = hit_id;
    hurt(t, 45);
    push_clamped(t, 5, kCap);
}

void BloodBall::destroy() {
    World& w = world();
    snd_stop(w, snd);
    snd_play_hit_big(*this, kSndBloodBallBurst, 0.2);
    w.create<PortalClear>(x, y);
    // One angle for both loops: at 10 the explosions stand at 10, 70, 130 and so on, 24 from the
    // centre, and the streaks point to 10, 130 and 250, through every second explosion.
    const double a = w.rand.random(360);
    for (int i = 0; i < 6; ++i) {
        const double d = a + 60 * i;
        w.create<MeatExplosion>(x + lengthdir_x(24, d), y + lengthdir_y(24, d))->hit_id = hit_id;
    }
    for (int i = 0; i < 3; ++i) w.create<BloodStreak>(x, y)->image_angle = a + 120 * i;
}

} // namespace hvx
