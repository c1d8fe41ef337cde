/*
 * Runs two jungle enemies on alarms: alarm 1 picks the next action, alarm 2 releases the shots of
 * an attack one at a time, and other alarms go to the enemy base. The fly's tick sets `direction`,
 * `rage` or a volley, and its user event turns the first two into motion. The bandit hands its
 * target and an attack callback to bandit_pattern. In both, a counter filled by tick and lowered
 * with each shot ends the attack.
 */
#include "enemies/jungle.h"

#include "core/utils.h"
#include "enemies/maggots.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/drops.h"

namespace hvx {

HVX_REGISTER(JungleFly)
HVX_FIELDS(JungleFly, t) { t.number("fire", &JungleFly::fire).flag("rage", &JungleFly::rage); }
HVX_COLLISION(JungleFly, Wall, on_wall)
HVX_REGISTER(JungleBandit)

namespace {
namespace snd {
constexpr SoundId fly_hurt = 606, fly_dead = 604, spit = 607;
constexpr SoundId bandit_hurt = 208, bandit_dead = 210, gun = 167, pellet = 1047;
} // namespace snd

constexpr EnemyRow kJungleFly{
    .hp = 40,
    .rads = 10,
    .bite = 5,
    .sprites = {.idle = "sprJungleFlyIdle",
                .walk = "sprJungleFlyWalk",
                .hurt = "sprJungleFlyHurt",
                .dead = "sprJungleFlyDead"},
    .sounds = {.hurt = snd::fly_hurt, .dead = snd::fly_dead},
};
constexpr EnemyRow kJungleBandit{
    .hp = 4,
    .rads = 2,
    .sprites = {.idle = "sprJungleBanditIdle",
                .walk = "sprJungleBanditWalk",
                .hurt = "sprJungleBanditHurt",
                .dead = "sprJungleBanditDead"},
    .sounds = {.hurt = snd::bandit_hurt, .dead = snd::bandit_dead},
};
} // namespace

// ---- JungleFly.

void JungleFly::create() {
    create_with(kJungleFly);
    gunangle = r(360);
    // Three volleys of six maggots, so one fly spits 18 at the most.
    ammo = kVolleys; // for its whole life
    fire = 0;
    rage = 0;
    alarm_[1] = 50 + r(10);
}

void JungleFly::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) spit();
    else enemy::alarm(n);
}

void JungleFly::tick() {
    scrTarget(*this);
    alarm_[1] = 15 + r(5);
    const Player* t = target_player();
    if (t && in_sight(*t) && r(5) > 1) {
        if (one_in(6) && ammo > 0 && dist(*t) > kClose) {
            ammo -= 1;
            fire = kMaggots;
            // The first maggot leaves after 5 steps and the rest 2 apart, at 5, 7, 9, 11, 13 and
            // 15, so the volley is over before alarm 1 comes round at 30.
            alarm_[2] = 5;
            alarm_[1] = 30;
            rage = 0;
            // Aimed once for the whole volley; spit adds only its own small scatter and does not
            // follow the target.
            gunangle = toward(*t) + pm(3);
        } else {
            rage = 1;
            direction = toward(*t) + pm(30);
        }
        return;
    }
    rage = 0;
    motion_add(r(360), 1);
}

void JungleFly::spit() {
    if (fire <= 0) return;
    alarm_[2] = 2;
    world().create<FiredMaggot>(x, y)->motion_add(gunangle + pm(1), 5);
    fire -= 1;
    snd_play_hit_big(*this, snd::spit, 0.3);
}

void JungleFly::user(int n) {
    if (n != 0) return;
    // No push while the hurt sprite shows, but the limits below still hold: at most 2 when calm, 4
    // with rage at 1.
    if (sprite_index != spr_hurt) motion_add(direction, 1);
    const double cap = 2 + 2 * rage;
    if (speed > cap) speed = cap;
    if (speed < 1) speed = 1; // it never stops
    face_motion();
}

void JungleFly::destroy() {
    enemy::destroy();
    // Only a kill: a fly removed with health left leaves nothing of these.
    if (hp > 0.5) return;
    if (one_in(5)) world().create<MaggotExplosion>(x, y);
    scrDrop(*this, 0, 20);
}

// ---- JungleBandit.

void JungleBandit::create() {
    create_with(kJungleBandit);
    walk = 0;
    gunangle = r(360);
    wkick = 0;
    ammo = 0;
    alarm_[1] = 30 + r(90);
}

void JungleBandit::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) pellet();
    else enemy::alarm(n);
}

void JungleBandit::tick() {
    World& w = world();
    // Set before the pattern runs, so that a burst can replace it with its longer delay.
    alarm_[1] = 10 + r(5);
    scrTarget(*this);
    // A burst only while the boxes are near enough.
    bandit_pattern(target_player(), [&](const Player& t) {
        if (!(one_in(2) && w.distance_to_object(*this, t) <= kBurstReach)) return false;
        snd_play(w, snd::gun);
        wkick = 4;
        aim(t);
        ammo = kPellets;
        // Pellets go out 4 steps apart, at 1, 5, 9, 13, 17 and 21; the alarm after the last finds
        // no ammo and is not set again.
        alarm_[2] = 1;
        alarm_[1] = 20 + r(5);
        return true;
    });
}

void JungleBandit::pellet() {
    if (ammo <= 0) return;
    shot<EnemyBullet3>(gunangle + pm(8), 13 - r(2)).hit_id = -1;
    ammo -= 1;
    wkick = 4;
    snd_play(world(), snd::pellet);
    alarm_[2] = 4;
}

void JungleBandit::user(int n) {
    if (n == 0) motion_step(0.8, 3.5);
}

void JungleBandit::draw() {
    World& w = world();
    if (w.renderer) draw_gunner(sprite_named(w, "sprJungleBanditGun"), image_index);
}

void JungleBandit::destroy() {
    scrDrop(*this, 24, 0);
    enemy::destroy();
}

} // namespace hvx
