/*
 * Runs a drifting boss, the eggs she lays and the burst that follows her death. Alarm 1 picks a
 * direction and an action, alarm 2 carries the action out, and user event 0 moves her each step.
 * The two alarms share ammo: above zero it counts eggs still to lay, at zero it means a single
 * shot. Her own destroy gives out the rewards and leaves the bullets and the body to BallMumDeath.
 */
#include "bosses/ball_mum.h"

#include "bosses/boss_intro.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "frontend/unlocks.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/toxic_gas.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "weapons/weapon_names.h"
#include "weapons/weapon_table.h"
#include "weapons/wep_pickup.h"
#include "world/drops.h"
#include "world/effects.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(BallMum)
HVX_FIELDS(BallMum, t) {
    t.flag("intro", &BallMum::intro)
        .flag("sndhalfhp", &BallMum::sndhalfhp)
        .flag("sndlowhp", &BallMum::sndlowhp)
        .flag("sndtaunt", &BallMum::sndtaunt)
        .number("tauntdelay", &BallMum::tauntdelay);
}
HVX_COLLISION(BallMum, ToxicGas, on_gas)
HVX_COLLISION(BallMum, Wall, on_wall)
HVX_REGISTER(BallMumDeath)
HVX_FIELDS(BallMumDeath, t) { t.number("team", &BallMumDeath::team, -1, 3); }
HVX_REGISTER(Egg)

namespace {

constexpr int kAchievementBallMum = 35;

constexpr EnemyRow kBallMum{
    .hp = 490,
    .rads = 30,
    .bite = 10,
    .size = 3,
    .sprites = {.idle = "sprBallMumIdle",
                .walk = "sprBallMumWalk",
                .hurt = "sprBallMumHurt",
                .dead = "sprBallMumDead",
                .fire = "sprBallMumFire"},
    .shadow = "sprShadowBig",
    .shadow_y = 8,
};

constexpr EnemyRow kEgg{
    .hp = 35,
    .rads = 0,
    .bite = 0,
    .size = 1,
    .sprites = {.idle = "sprEggIdle", .walk = "sprEggIdle", .hurt = "sprEggHurt", .dead = "sprEggDead"},
};

// Weapon 0 and ids without a row are not golden; otherwise the first four letters of the name
// decide.
bool golden(WeaponId wep) {
    const WeaponRow* row = weapon_row(wep);
    return wep != 0 && row && row->wep_name.substr(0, 4) == "GOLD";
}

bool in_view(const World& w, const Instance& i) {
    return i.x >= w.view_x && i.x <= w.view_x + w.view_w && i.y >= w.view_y && i.y <= w.view_y + w.view_h;
}

} // namespace

// Rounded up: loop 1 gives 654, loop 3 gives 980.
double BallMum::health(double loops) { return std::ceil(490 * (1 + loops / 3)); }

// Three exploders and two super frogs count as 7, still below the cap. Eggs that have not hatched
// are not counted, so one volley can carry the number past it.
double BallMum::brood(World& w) { return w.count<Exploder>() + 2.0 * w.count<SuperFrog>(); }

void BallMum::create() {
    World& w = world();
    EnemyRow row = kBallMum;
    row.hp = health(boss_loops(w));
    create_with(row);
    // Her body is left later by BallMumDeath, at the end of the dying animation.
    corpse = 0;
    // Without friction she keeps drifting between walks; the cap in user is what limits her speed.
    friction = 0;
    snd_hurt = snd_named(w, "sndBallMumHurt");
    snd_dead = snd_named(w, "sndBallMumDead");
    walk = 0;
    alarm_[1] = 60;
    intro = 0;
    scrTarget(*this);
    if (const Player* t = target_player()) aim(*t);
    ammo = 0;
    motion_add(r(360), 2);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {0, -24}, {0, 24}, {-24, 0}, {24, 0}})
        w.create<PortalClear>(x + dx, y + dy);
}

void BallMum::alarm(int n) {
    if (n == 1) decide();
    else if (n == 2) lay_or_shoot();
    else enemy::alarm(n);
}

void BallMum::decide() {
    World& w = world();
    // Set again before any return, so she goes on deciding even when no player is found.
    alarm_[1] = 30 + w.rand.irandom(20);
    walk = 0;
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        direction = r(360);
        if (one_in(8)) walk = 50;
        return;
    }
    const bool seen = in_sight(*t);
    direction = seen ? toward(*t) + pm(10) : r(360);
    // One time in four she shoots instead: zero ammo sends alarm 2 to the shot.
    if (one_in(4)) {
        ammo = 0;
        alarm_[2] = 10;
        return;
    }
    walk = 50;
    // Eggs need a player within 160, or one in sight and a one in three roll.
    if (!((one_in(3) && seen) || dist(*t) < 160)) return;
    // The introduction plays once, on loop 1, when she is in view or has lost more than 5 percent
    // of her health.
    if (intro == 0 && boss_loops(w) == 1 && (in_view(w, *this) || hp < max_hp * 0.95)) {
        MusCont::cue(w, MusicCue::boss);
        intro = 1;
        scrBossIntro(w, boss_intro::ball_mum);
    }
    walk = 80;
    alarm_[1] = 80;
    // Loop 1 gives three eggs, 10 frames apart.
    ammo = 2 + boss_loops(w);
    alarm_[2] = 10;
}

void BallMum::lay_or_shoot() {
    World& w = world();
    if (ammo > 0) {
        // An egg held back by the cap still uses ammo, so the volley ends on time.
        if (brood(w) < kEggCap) w.create<Egg>(x, y);
        ammo -= 1;
        if (ammo > 0) alarm_[2] = 10;
        return;
    }
    scrTarget(*this);
    if (const Player* t = target_player()) {
        shot<MomProjectile>(toward(*t) + pm(30), 4);
        sprite_index = spr_fire;
        image_index = 0;
        snd_play(w, "sndBallMumFire");
    }
}

void BallMum::user(int n) {
    if (n != 0) return;
    World& w = world();
    face_motion();
    // At loop 2 the cap is 2.5.
    const double cap = 1.5 + boss_loops(w) / 2;
    if (speed > cap) speed = cap;
    if (walk > 0) {
        // The hurt sprite stops her pushing forward, but the walk still counts down.
        if (sprite_index != spr_hurt) motion_add(direction, 0.6);
        walk -= 1;
    }
    boss_voice_below(*this, sndhalfhp, 0.5, "sndBallMumHalfHP");
    boss_voice_below(*this, sndlowhp, 0.25, "sndBallMumLowHP");
    boss_taunt(*this, sndtaunt, tauntdelay, "sndBallMumTaunt");
}

void BallMum::on_gas(ToxicGas& gas) {
    // At full health the gas is left alone; otherwise each cloud is used up for one point.
    if (!(hp < max_hp)) return;
    gas.instance_destroy(false);
    hp += 1;
}

void BallMum::on_wall(Wall&) {
    world().move_bounce_solid(*this);
    // Read after the bounce, so she faces the way she now moves.
    right = direction > 90 && direction <= 270 ? -1 : 1;
}

void BallMum::destroy() {
    World& w = world();
    scrDrop(*this, 200, 0);
    scrDrop(*this, 200, 0);
    scrAchievement(w, kAchievementBallMum);
    // Runs once for each player, so two players who both carry a golden weapon get two pistols.
    w.with<Player>([&](Player& p) {
        if (!golden(p.wep) && !golden(p.bwep)) return;
        if (WepPickup* f = WepPickup::drop(w, x, y, weapon::frog_pistol, 0, 0)) f->image_angle = r(360);
    });
    enemy::destroy();
    w.create<BallMumDeath>(x, y)->image_xscale = right;
    unlock_boss_skin(w, SkinBoss::ball_mum);
    MusCont::cue(w, MusicCue::boss_cleared);
}

// ---------------------------------------------------------------- her death

void BallMumDeath::create() {
    sprite_index = sprite_named(world(), "sprBallMumDying");
    image_speed = 0.4;
}

void BallMumDeath::animationEnd() {
    World& w = world();
    // Other sprites must not set off the burst.
    if (sprite_index != sprite_named(w, "sprBallMumDying")) return;
    team = team::enemies;
    const double from = w.rand.random(360), cause = sprite_named(w, "sprBallMumIdle");
    for (int i = 0; i < 80; ++i) {
        // 80 steps of 4.5 degrees make 360, a full ring from a random starting angle.
        const double a = from + 4.5 * i;
        auto* b = w.create<EnemyBullet2>(x, y);
        b->motion_add(a, 4);
        b->image_angle = a;
        b->team = team::enemies;
        b->hit_id = cause;
        w.create<AcidStreak>(x, y)->motion_add(a, 8);
    }
    for (const auto& [dx, dy] : {std::pair{-32, -32}, {32, -32}, {-32, 32}, {32, 32}})
        w.create<PortalClear>(x + dx, y + dy);
    snd_play(w, "sndBallMumBurst");
    auto* c = w.create<Corpse>(x, y);
    c->sprite_index = c->mask_index = sprite_named(w, "sprBallMumDead");
    c->image_xscale = image_xscale;
    c->size = 2;
    instance_destroy();
}

// ---------------------------------------------------------------- the egg

void Egg::create() {
    World& w = world();
    create_with(kEgg);
    // Friction this high stops any push at once, so the egg stays where it was laid.
    friction = 1000;
    snd_hurt = snd_named(w, "sndEggHurt");
    walk = 0;
    alarm_[1] = kHatch;
}

void Egg::alarm(int n) {
    if (n != 1) return enemy::alarm(n);
    World& w = world();
    w.create<Exploder>(x, y);
    snd_play(w, "sndEggHatch");
    instance_destroy();
}

void Egg::destroy() {
    // Time left on the alarm means the egg was broken early. When it hatches the alarm has run
    // out, so nothing drops.
    if (alarm_[1] > 0) scrDrop(*this, 50, 0);
    speed = 0;
    enemy::destroy();
}

} // namespace hvx
