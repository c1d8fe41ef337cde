/*
 * Carries the scrapyard boss from sleep to exit as a chain of objects, each created by the one
 * before. Destroying the sleeping prop, whether by waking or by damage, puts the fighter in its
 * place. The fighter runs on two alarms: alarm 0 picks the next action in decide(), alarm 1 fires
 * the volleys of a spin and then hands back to alarm 0, while user(0) steers and picks the sprite
 * from the walk and ammo they leave behind. Its death creates the blast, whose own alarm throws
 * six parts, and each part checks once whether to open a portal.
 */
#include "bosses/scrap_boss.h"

#include "bosses/boss_intro.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/ravens.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "frontend/unlocks.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "run/level_clear.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effects.h"
#include "world/flames.h"
#include "world/puffs.h"
#include "world/world_rules.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(BecomeScrapBoss)
HVX_COLLISION(BecomeScrapBoss, Wall, on_wall)
HVX_FIELDS(BecomeScrapBoss, t) {
    t.number("timer", &BecomeScrapBoss::timer, 0, kAnyNumber);
}

HVX_REGISTER(ScrapBoss)
HVX_COLLISION(ScrapBoss, Wall, on_wall)
HVX_FIELDS(ScrapBoss, t) {
    t.number("turn", &ScrapBoss::turn, -1, 1)
        .flag("sndhalfhp", &ScrapBoss::sndhalfhp)
        .flag("sndtaunt", &ScrapBoss::sndtaunt)
        .number("tauntdelay", &ScrapBoss::tauntdelay)
        .asset("spr_idle_normal", &ScrapBoss::spr_idle_normal)
        .asset("spr_hurt_normal", &ScrapBoss::spr_hurt_normal)
        .asset("spr_spin_start", &ScrapBoss::spr_spin_start)
        .asset("spr_spin_end", &ScrapBoss::spr_spin_end)
        .asset("spr_fire_hurt", &ScrapBoss::spr_fire_hurt);
}

HVX_REGISTER(ScrapBossMissile)
HVX_COLLISION(ScrapBossMissile, Wall, on_wall)

HVX_REGISTER(BigDogExplo)
HVX_FIELDS(BigDogExplo, t) {
    t.number("size", &BigDogExplo::size, 0, kAnyNumber);
}

HVX_REGISTER(ScrapBossCorpse)
HVX_COLLISION(ScrapBossCorpse, Wall, on_wall)
HVX_COLLISION(ScrapBossCorpse, hitme, on_hitme)
HVX_FIELDS(ScrapBossCorpse, t) {
    t.number("size", &ScrapBossCorpse::size, 0, kAnyNumber);
}

namespace {

constexpr int kAchievementDogOwner = 31;
constexpr char kMask[] = "mskScrapBoss";

// Shared beyond the fighter: the sleeping form takes its shadow from here. ScrapBoss::create
// raises hp on a copy, so the base 300 stays intact.
constexpr EnemyRow kScrapBoss{
    .hp = 300,
    .rads = 90,
    .size = 3,
    .sprites = {.idle = "sprScrapBossIdle",
                .walk = "sprScrapBossWalk",
                .hurt = "sprScrapBossHurt",
                .dead = "sprScrapBossDead",
                .fire = "sprScrapBossFire"},
    .shadow = "sprScrapBossShadow",
    .shadow_y = 20,
};

constexpr EnemyRow kMissile{
    .hp = 22,
    .bite = 5,
    .size = 1,
    .sprites = {.idle = "sprScrapBossMissile",
                .walk = "sprScrapBossMissile",
                .hurt = "sprScrapBossMissileHurt",
                .dead = "sprScrapBossMissileDead"},
    .shadow = "sprShadowSmall",
    .shadow_y = 3,
};

// The sounds by their manifest names.
void play(World& w, std::string_view name) {
    snd_play(w, name);
}

// Call it after create_with, so that these names have the last word; an empty name keeps the sound
// already set.
void set_sounds(hitme& h, std::string_view hurt, std::string_view dead) {
    const World& w = h.world();
    if (!hurt.empty()) h.snd_hurt = snd_named(w, hurt);
    if (!dead.empty()) h.snd_dead = snd_named(w, dead);
}

// A blast of kind T within `reach` px (uniform on each axis), naming `cause`.
template <class T> void blast_near(Instance& at, double reach, double cause) {
    World& w = at.world();
    auto* b =
        w.create<T>(at.x + w.rand.random_range(-reach, reach), at.y + w.rand.random_range(-reach, reach));
    b->hit_id = cause;
}

} // namespace

// ---------------------------------------------------------------- asleep

void BecomeScrapBoss::create() {
    World& w = world();
    max_hp = 30;
    size = 3;
    spr_idle = sprite_named(w, "sprScrapBossSleep");
    spr_hurt = sprite_named(w, "sprScrapBossSleepHurt");
    prop::create();
    // Mask and shadow come after prop::create, so they stand whatever the base sets up. The
    // fighter uses the same mask, so waking does not change the outline that meets walls.
    mask_index = sprite_named(w, kMask);
    spr_shadow = sprite_named(w, kScrapBoss.shadow);
    spr_shadow_y = kScrapBoss.shadow_y;
    image_speed = 0.4;
    corpse = 0;
    timer = 0;
}

void BecomeScrapBoss::step() {
    World& w = world();
    const Player* p = w.nearest<Player>(x, y);
    if (!p) return;
    // Sight adds up and is not reset when it breaks, so the player may look from afar, leave and
    // come back. The dog wakes once more than 150 clear frames are counted, the player is under
    // 160 px away and no portal exists.
    if (!w.collision_line(x, y, p->x, p->y, Wall::static_type())) timer += 1;
    if (timer > kWakeTimer && point_distance(x, y, p->x, p->y) < kWakeRange && !w.exists<Portal>())
        instance_destroy();
}

void BecomeScrapBoss::on_wall(Wall& wall) {
    world().move_bounce_solid(*this);
    break_wall(wall);
}

void BecomeScrapBoss::destroy() {
    World& w = world();
    w.create<ScrapBoss>(x, y);
    if (!boss_song_playing(w) && w.exists<Player>()) MusCont::cue(w, MusicCue::boss, 15);
}

// ---------------------------------------------------------------- awake

void ScrapBoss::create() {
    World& w = world();
    EnemyRow row = kScrapBoss;
    // Each loop adds 1/1.2 of the base: boss_loops of 0 gives 300, and 3 gives 300 * 3.5 = 1050.
    row.hp = std::ceil(row.hp * (1 + boss_loops(w) / 1.2));
    create_with(row);
    set_sounds(*this, "sndScrapBossHurt", "sndScrapBossDeath");
    mask_index = sprite_named(w, kMask);
    spr_idle_normal = spr_idle;
    spr_hurt_normal = spr_hurt;
    spr_spin_start = sprite_named(w, "sprScrapBossSpinStart");
    spr_spin_end = sprite_named(w, "sprScrapBossSpinEnd");
    spr_fire_hurt = sprite_named(w, "sprScrapBossFireHurt");
    right = 1;
    meleedamage = 0;
    const Player* t = w.nearest<Player>(x, y);
    gunangle = t ? point_direction(x, y, t->x, t->y) : 0;
    alarm_[0] = 30;
    // These 15 are not fired: decide() replaces or clears them before it sets the volley alarm.
    // Until then they make user(0) hold the speed at 1.
    ammo = 15;
    turn = w.rand.choose({1.0, -1.0});
    walk = 0;
    sndhalfhp = sndtaunt = tauntdelay = 0;
    if (!boss_song_playing(w)) MusCont::cue(w, MusicCue::boss, 1);

    ring(w, 10, [&](double dir) { spawn_moving<Dust>(w, x, y, dir, 8); });
    // The overlap test needs the mask set above. Walls the boss already overlaps are broken, so it
    // does not start the fight stuck in them.
    for (Instance* wall : w.instance_place_list(*this, x, y, Wall::static_type()))
        break_wall(static_cast<Wall&>(*wall));
    if (w.exists<Player>()) scrRavenLift(w);
    alarm_[2] = 20;
}

void ScrapBoss::alarm(int n) {
    switch (n) {
    case 0:
        decide();
        break;
    case 1:
        volley();
        break;
    case 2:
        scrBossIntro(world(), boss_intro::scrap);
        break;
    default:
        enemy::alarm(n);
    }
}

// Each branch must leave an alarm running or the cycle stops: the spin sets alarm 1, whose last
// volley sets alarm 0 again, while missiles and walking set alarm 0 themselves.
void ScrapBoss::decide() {
    World& w = world();
    spr_idle = spr_idle_normal;
    if (one_in(3)) {
        alarm_[1] = 15;
        play(w, "sndScrapBossSpinAttackWindUp");
        // Lost health lengthens the spin: 225 of 300 gives 10 + 10 * 0.25 = 12.5, and as volley()
        // fires while ammo is above 0, that makes 13 volleys, 5 frames apart.
        ammo = spin_ammo(hp, max_hp);
        turn = w.rand.choose({1.0, -1.0});
        walk = 0;
        // The wind-up stands as its look until the first volley.
        spr_idle = spr_spin_start;
        // Setting sprite_index alone would not last, because user(0) copies spr_idle into it while
        // ammo is above 0.
        sprite_index = spr_spin_start;
        image_index = 0;
        speed = 0;
        return;
    }
    // Matters most for the first decision, when the 15 from create() would otherwise keep a walk
    // at speed 1.
    ammo = 0;
    // Missiles still in flight make another launch less likely: the argument is 3 with none and 6
    // with six of them.
    if (one_in(3 + w.count<ScrapBossMissile>() / 2.0) && w.exists<Player>()) {
        play(w, "sndScrapBossMissileLaunch");
        for (int i = 0; i < 3; ++i)
            w.create<ScrapBossMissile>(x, y)->motion_add(r(360), 2);
        alarm_[0] = 10;
        return;
    }
    walk = 20 + r(10);
    motion_add(r(360), 1);
    alarm_[0] = walk + 10;
}

void ScrapBoss::volley() {
    World& w = world();
    // The spin is spent: the normal hurt sprite returns and the end look shows for 20 frames, held
    // through spr_idle until decide() restores the normal one.
    if (ammo <= 0) {
        spr_hurt = spr_hurt_normal;
        spr_idle = spr_spin_end;
        sprite_index = spr_spin_end;
        image_index = 0;
        alarm_[0] = 20;
        return;
    }
    // A flash in progress is recognised by the normal hurt sprite, so it must become the firing
    // flash before spr_hurt changes. The later test against the new spr_hurt then leaves it alone.
    if (sprite_index == spr_hurt_normal) sprite_index = spr_fire_hurt;
    spr_hurt = spr_fire_hurt;
    spr_idle = spr_idle_normal;
    play(w, "sndEnemyFire");
    ammo -= 1;
    alarm_[1] = 5;
    if (sprite_index != spr_hurt) sprite_index = spr_fire;
    walk = 0;
    scrTarget(*this);
    // The push is 80 degrees off the player, on the side the spiral turns to, so the boss circles
    // more than it closes in.
    if (const Player* t = target_player()) motion_add(toward(*t) + turn * 80, 0.3);
    // Six bullets, 60 degrees apart, start on an ellipse 12 px by 8 px around the boss. Their
    // cause is spr_idle_normal because spr_idle changes during a spin.
    for (int k = 0; k < 6; ++k) {
        const double a = gunangle + 60 * k;
        auto& b = shot<EnemyBullet1>(a, 2);
        b.hit_id = spr_idle_normal;
        b.x = x + lengthdir_x(12, a);
        b.y = y + lengthdir_y(8, a);
    }
    gunangle += 4 * turn;
}

void ScrapBoss::user(int n) {
    if (n != 0) return;
    World& w = world();
    const bool hurt = sprite_index == spr_hurt;
    if (speed > 3) speed = 3;
    if (walk > 0) {
        // The cap comes before the pushes, so a walk can still reach 2 + 0.5 + 0.5 = 3 when its
        // direction points at the player.
        if (speed > 2) speed = 2;
        const double before = walk;
        walk -= 1;
        motion_add(direction, 0.5);
        if (const Player* t = target_player()) {
            motion_add(toward(*t), 0.5);
            if (!hurt) sprite_index = spr_walk;
        }
        // A stomp sounds when walk passes a multiple of ten. From 25.4 that happens at 20.4 to
        // 19.4, 10.4 to 9.4 and 0.4 to -0.6, so three times.
        if (std::floor(before / 10) > std::floor(walk / 10)) play(w, "sndScrapBossStompWalking");
        if (walk <= 0 && !hurt) sprite_index = spr_idle;
    }
    if (ammo > 0) {
        if (sprite_index != spr_fire && !hurt) sprite_index = spr_idle;
        speed = 1;
    }
    if (hp < max_hp / 2 && sndhalfhp == 0) {
        sndhalfhp = 1;
        play(w, "sndScrapBossUnderHalfHealth");
    }
    if (!w.exists<Player>()) {
        tauntdelay += 1;
        // Plays once, on the 51st call without a player; the count is not reset if a player
        // returns.
        if (tauntdelay > 50 && sndtaunt == 0) {
            sndtaunt = 1;
            play(w, "sndUltUltraSpin");
        }
    }
    right = 1;
}

void ScrapBoss::on_wall(Wall&) {
    reflect();
}

void ScrapBoss::destroy() {
    World& w = world();
    MusCont::cue(w, MusicCue::boss_cleared);
    scrDrop(*this, 0, 100);
    w.create<BigDogExplo>(x, y);
    enemy::destroy();
    // The body the base just flung: the blast and its parts stand for it.
    if (Instance* body = w.nearest<Corpse>(x, y)) body->instance_destroy(false);
    scrAchievement(w, kAchievementDogOwner);
    unlock_viz_ozi(w);
}

// ---------------------------------------------------------------- missiles

void ScrapBossMissile::create() {
    World& w = world();
    create_with(kMissile);
    set_sounds(*this, "sndHitMetal", "");
    givekill = 0;
    raddrop = 0;
    // On loop 0 the interval is -1, which leaves the alarm off. With boss_loops at 4 it is 8
    // frames, and from 11 on it is 1.
    alarm_[0] = fire_interval(boss_loops(w));
}

void ScrapBossMissile::alarm(int n) {
    World& w = world();
    switch (n) {
    case 0: {
        auto& b = shot<EnemyBullet1>(direction, speed + 2);
        // Missiles can outlive the boss, so the cause of their shots falls back to the idle sprite
        // looked up by name.
        if (const ScrapBoss* boss = w.first<ScrapBoss>())
            b.hit_id = boss->spr_idle_normal;
        else
            b.hit_id = sprite_named(w, kScrapBoss.sprites.idle);
        alarm_[0] = fire_interval(boss_loops(w));
        break;
    }
    case 1:
        instance_destroy();
        break;
    default:
        enemy::alarm(n);
    }
}

void ScrapBossMissile::user(int n) {
    if (n != 0) return;
    World& w = world();
    const bool hurt = sprite_index == spr_hurt;
    if (!hurt) {
        if (const Player* t = target_player()) motion_add(toward(*t), 0.1);
    } else {
        alarm_[1] = kFuse;
    }
    // Resetting the speed makes the pull a turn and not an acceleration: 0.1 added to a speed of 2
    // bends the path by less than 3 degrees a call.
    speed = 2;
    if (one_in(4)) w.create<Smoke>(xprevious, yprevious);
}

void ScrapBossMissile::on_wall(Wall&) {
    reflect();
    // A bounce counts as a hit: it costs 3 health, starts the flash and lights the same fuse. From
    // 22 health, the eighth bounce goes below zero.
    hp -= 3;
    sprite_index = spr_hurt;
    image_index = 0;
    alarm_[1] = kFuse;
}

void ScrapBossMissile::destroy() {
    World& w = world();
    enemy::destroy();
    scrDrop(*this, 100, 0);
    snd_play(w, "sndBlast");
    w.create<Explosion>(x, y);
}

void ScrapBossMissile::draw() {
    Renderer* r = world().renderer;
    if (!r) return;
    const double trail = sprite_named(world(), "sprScrapBossMissileTrail");
    // Body first, trail over it, both with the same frame, angle and tint; a sprite number below 0
    // is skipped.
    for (double spr : {sprite_index, trail})
        if (spr >= 0)
            r->draw_sprite_ext(static_cast<int>(spr), image_index, x, y, 1, 1, direction,
                               colour_from(image_blend), image_alpha);
}

// ---------------------------------------------------------------- the death blast

void BigDogExplo::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprBigDogExplo");
    // The object itself is not drawn; its sprite serves as the cause handed to the blasts.
    visible = false;
    size = 3;
    alarm_[0] = kLife;
}

void BigDogExplo::step() {
    World& w = world();
    // Over the 50 frames the two rolls average about 6 explosions and 12 or 13 small ones.
    if (w.rand.random(8) < 1) {
        blast_near<Explosion>(*this, 24, sprite_index);
        snd_play(w, "sndBlast");
    }
    if (w.rand.random(4) < 1) {
        blast_near<SmallExplosion>(*this, 12, sprite_index);
        snd_play(w, "sndBlast");
    }
}

void BigDogExplo::alarm(int n) {
    if (n == 0) finale();
}

void BigDogExplo::finale() {
    World& w = world();
    for (int i = 0; i < 32; ++i) {
        blast_near<SmallExplosion>(*this, 32, sprite_index);
        blast_near<Explosion>(*this, 48, sprite_index);
    }
    for (int i = 0; i < 20; ++i)
        w.create<GroundFlame>(x + w.rand.random_range(-80, 80), y + w.rand.random_range(-80, 80));
    snd_play_pitch(w, "sndBlastBig", 0.1);
    // The parts below still read x and y, so the object has to stay readable until this handler
    // returns.
    instance_destroy();
    for (int k = 0; k < 6; ++k) {
        auto* part = w.create<ScrapBossCorpse>(x, y);
        // The part's image_speed is 0, so k fixes each one on its own frame. With friction 0.4
        // even the fastest throw, 16, stops within 40 frames, well before the exit check at 90.
        part->image_index = k;
        part->size = 2;
        part->image_xscale = w.rand.choose({1.0, -1.0});
        part->motion_add(w.rand.random(360), w.rand.random_range(10, 16));
    }
}

// ---------------------------------------------------------------- the parts

void ScrapBossCorpse::create() {
    sprite_index = sprite_named(world(), "sprScrapBossDead");
    image_speed = 0;
    friction = 0.4;
    size = 2;
    depth = depth::corpse;
    alarm_[0] = kExitDelay;
}

void ScrapBossCorpse::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    // The six parts share the same delay. The first to find no enemies left opens the portal where
    // it lies, and the others then see it and return. The alarm is not set again.
    if (scr_check_enemies(w) || w.exists<Portal>()) return;
    w.create<Portal>(x, y)->type = portal_type::plain;
}

void ScrapBossCorpse::on_wall(Wall&) {
    world().move_bounce_solid(*this);
}

void ScrapBossCorpse::on_hitme(hitme& h) {
    // A part of size 2 strikes targets up to size 3, and only while faster than 2.
    if (speed <= 2 || size < h.size - 1) return;
    // A target still in its hurt flash is passed over, so one long overlap does not hit it on each
    // frame.
    if (h.spr_hurt >= 0 && h.sprite_index == h.spr_hurt) return;
    // At speed 10 the damage is 1 + 10 / 5 = 3, the push is 5 and the part keeps 5. Damage and
    // push need the speed from before the halving.
    h.hp -= round_even(1 + speed / 5);
    show_hurt(h);
    h.motion_add(direction, speed / 2);
    speed /= 2;
}

} // namespace hvx
