/*
 * Drives two ranged enemies with a pair of alarms. Alarm 1 is the decision: it looks for a target,
 * may start a burst and sets a heading. Alarm 2 spends one round of `ammo` at a time, each shot
 * arming the next, and with no rounds left it hands control back to alarm 1. User event 0 moves
 * the body between decisions. Death throws streaks of acid all round, and from the gold kind a
 * cloud of bullets as well.
 */
#include "enemies/scorpions.h"

#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effect_kinds.h"
#include "world/effects.h"

namespace hvx {

HVX_REGISTER(Scorpion)
HVX_REGISTER(GoldScorpion)
HVX_COLLISION(Scorpion, Wall, on_wall)
HVX_COLLISION(GoldScorpion, Wall, on_wall)

namespace {
constexpr EnemyRow kScorpion{
    .hp = 16,
    .rads = 10,
    .bite = 5,
    .size = 2,
    .sprites = {.idle = "sprScorpionIdle",
                .walk = "sprScorpionWalk",
                .hurt = "sprScorpionHurt",
                .dead = "sprScorpionDead",
                .fire = "sprScorpionFire"},
    .shadow = "sprShadowBig",
    .shadow_y = 4,
    .sounds = {.hurt = enemy_snd::scorpion_hurt, .dead = enemy_snd::scorpion_dead, .melee = enemy_snd::scorpion_melee},
};
constexpr EnemyRow kGoldScorpion{
    .hp = 40,
    .rads = 30,
    .bite = 5,
    .size = 2,
    .sprites = {.idle = "sprGoldScorpionIdle",
                .walk = "sprGoldScorpionWalk",
                .hurt = "sprGoldScorpionHurt",
                .dead = "sprGoldScorpionDead",
                .fire = "sprGoldScorpionFire"},
    .shadow = "sprShadowBig",
    .shadow_y = 4,
    .sounds = {.hurt = enemy_snd::gold_scorpion_hurt,
               .dead = enemy_snd::gold_scorpion_dead,
               .melee = enemy_snd::gold_scorpion_melee},
};
} // namespace

void ScorpionBody::start(const EnemyRow& row) {
    create_with(row);
    // Alarm 2 is not armed here, so the loaded rounds wait for a tick to start a burst.
    ammo = 10;
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 30 + r(90);
}

void ScorpionBody::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) {
        if (ammo > 0) {
            ammo -= 1;
            sprite_index = spr_fire;
            fire();
        } else {
            // Replaces whatever was left on alarm 1, so the pause of 40 to 50 frames counts from
            // the end of the burst.
            sprite_index = spr_idle;
            alarm_[1] = 40 + r(10);
        }
    } else enemy::alarm(n);
}

void ScorpionBody::idle_tick() {
    if (!one_in(10)) return;
    wander(10 + r(10));
    face_motion();
}

void ScorpionBody::acid(int n) {
    World& w = world();
    double a = r(360);
    // The step is 360 / n degrees from a random start: 3 streaks stand 120 apart, 5 stand 72
    // apart.
    for (int i = 0; i < n; ++i, a += 360.0 / n) w.create<AcidStreak>(x, y)->motion_add(a, 8);
}

void Scorpion::create() {
    World& w = world();
    start(kScorpion);
    // Harder runs meet the gold one in its place from the second sub-level.
    const GameCont* gc = game_cont(w);
    // With `hard` at 15 the chance is 15 in 60, one in four. `change_kind` comes last because
    // nothing may touch this object once it has been changed.
    if (w.exists<Player>() && gc && gc->subarea > 1 && r(60) < gc->hard) {
        w.create<GoldScorpion>(x, y);
        change_kind<Wind>(*this);
    }
}

void Scorpion::tick() {
    // Armed before the early return, since `idle_tick` does not arm alarm 1 and the decisions
    // would stop.
    alarm_[1] = 30 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) return idle_tick();
    if (in_sight(*t) && one_in(2)) {
        burst(10);
        aim(*t);
        alarm_[1] = 30 + r(5);
        snd_play(world(), enemy_snd::scorpion_burst);
    }
    // Backs off at an angle, straight away when close.
    walk_to(away(*t) + pm(60), 10 + r(10));
    if (dist(*t) < 64) {
        walk = 40;
        direction = away(*t) + pm(10);
    }
    face(*t);
}

void Scorpion::fire() {
    snd_play(world(), enemy_snd::scorpion_shot);
    alarm_[2] = 2;
    shot<EnemyBullet2>(gunangle + seeded_pm(20), 3 + r(1));
}

void Scorpion::user(int n) {
    if (n == 0) motion_step(2, 4);
}

void Scorpion::destroy() {
    scrDrop(*this, 15, 0);
    enemy::destroy();
    acid(3);
}

void GoldScorpion::create() { start(kGoldScorpion); }

void GoldScorpion::tick() {
    alarm_[1] = 30 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) return idle_tick();
    if (in_sight(*t) && one_in(2)) {
        ammo = 20;
        walk = 0;
        alarm_[2] = 1;
        snd_play(world(), enemy_snd::gold_scorpion_burst);
        aim(*t);
        alarm_[1] = 20 + r(5);
    }
    direction = away(*t) + pm(60);
    speed = 0.4;
    // Rounds still loaded, the starting 10 included, mean no fresh walk here; a target within 64
    // px forces one all the same.
    if (ammo == 0) walk = 10 + r(10);
    if (dist(*t) < 64) {
        walk = 40;
        direction = away(*t) + pm(10);
    }
    face(*t);
    // A pull against the retreat. With a heading 60 degrees off straight away, the 0.4 carries it
    // 0.2 away from the target, so 0.3 back leaves a slow approach of 0.1.
    if (ammo == 0) motion_add(toward(*t), 0.3);
}

void GoldScorpion::fire() {
    alarm_[2] = 1;
    snd_play(world(), enemy_snd::scorpion_shot);
    shot<EnemyBullet2>(gunangle + pm(5), 5 + r(1));
    shot<EnemyBullet2>(gunangle + pm(40), 1.5 + r(0.5));
}

void GoldScorpion::user(int n) {
    if (n != 0) return;
    motion_step(2, 3);
    // Never still between bursts.
    if (speed < 1 && ammo < 1) speed = 1;
}

void GoldScorpion::destroy() {
    World& w = world();
    scrDrop(*this, 100, 10);
    enemy::destroy();
    acid(5);
    for (int i = 0; i < 60; ++i) {
        auto* b = w.create<EnemyBullet2>(x, y);
        b->motion_add(r(360), 3 + r(2));
        // Must follow `motion_add`, which gives the bullet its direction.
        b->image_angle = b->direction;
        b->creator = id;
        b->team = team;
    }
}

} // namespace hvx
