/*
 * Runs a gunner that decides on alarm 1 and moves in user event 0. create picks the sprites and
 * sets the first alarm; each tick then sets the next one, finds a target and hands a firing
 * callback to bandit_pattern. A flooded world changes the gun sound and adds a bubble, which is
 * drawn over the body and popped at death.
 */
#include "enemies/bandit.h"

#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "enemies/looks.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "run/game_cont.h"
#include "world/drops.h"
#include "world/effect_kinds.h"

namespace hvx {

HVX_REGISTER(Bandit)

namespace {
constexpr EnemyRow kBandit{
    .hp = 4,
    .rads = 2,
    .sprites = {.idle = "sprBanditIdle", .walk = "sprBanditWalk", .hurt = "sprBanditHurt", .dead = "sprBanditDead"},
    .sounds = {.hurt = enemy_snd::bandit_hurt, .dead = enemy_snd::bandit_dead},
    .wet = EnemySounds{.hurt = enemy_snd::water_hurt, .dead = enemy_snd::water_dead},
};
constexpr EnemySprites kWinter{.idle = "sprWinterBanditIdle",
                               .walk = "sprWinterBanditWalk",
                               .hurt = "sprWinterBanditHurt",
                               .dead = "sprWinterBanditDead"};
constexpr EnemySprites kHalloween{.idle = "sprHalloweenBanditIdle",
                                  .walk = "sprHalloweenBanditWalk",
                                  .hurt = "sprHalloweenBanditHurt",
                                  .dead = "sprHalloweenBanditDead"};
} // namespace

void Bandit::create() {
    World& w = world();
    create_with(kBandit);
    walk = 0;
    gunangle = r(360);
    // The random part keeps bandits created together from deciding in step.
    alarm_[1] = 30 + r(90);
    wkick = 0;
    // After the base, so `hit_id` keeps the plain bandit while its shots
    // carry the festive one.
    const UberCont* uc = uber(w);
    // The draw comes before the null test, so it uses up a random number even without an UberCont.
    // One bandit in ten passes, and xmas wins when both seasons are on.
    if (r(1) < 0.1 && uc) {
        if (uc->xmas > 0.5) looks(kWinter);
        else if (uc->halloween > 0.5) looks(kHalloween);
    }
    if (winter_bandits(w)) looks(kWinter);
    // Has to follow the looks calls, or the first sprite shown would be the plain one.
    sprite_index = spr_idle;
}

void Bandit::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void Bandit::tick() {
    World& w = world();
    // Set before the pattern runs, so this delay is only the default and a shot can replace it
    // with the shorter 20 to 25 below.
    alarm_[1] = 20 + r(10);
    scrTarget(*this);
    bandit_pattern(target_player(), [&](const Player& t) {
        if (!one_in(4)) return false;
        snd_play(w, flooded(w) ? enemy_snd::water_gun : enemy_snd::bandit_fire);
        wkick = 4;
        // Along the gun as it stood: the aim follows the shot.
        shot<EnemyBullet1>(gunangle + pm(10), 4);
        aim(t);
        alarm_[1] = 20 + r(5);
        return true;
    });
}

void Bandit::user(int n) {
    if (n == 0) motion_step(0.8, 3);
}

void Bandit::destroy() {
    scrDrop(*this, 16, 0);
    enemy::destroy();
    if (flooded(world())) bubble_pop(*this);
}

void Bandit::draw() {
    World& w = world();
    if (!w.renderer) return;
    draw_gunner(sprite_named(w, "sprBanditGun"), image_index);
    if (flooded(w)) draw_bubble(*this);
}

} // namespace hvx
