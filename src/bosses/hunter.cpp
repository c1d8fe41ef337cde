/*
 * Runs the hunter as one instance that swaps between two types. LilHunter takes hits and picks its
 * moves in decide on alarm 1; LilHunterFly climbs, picks a landing spot and falls, steered by the
 * sprite it shows. take_off and ground copy EnemyFields, HunterFields and HunterBody across the
 * change, so health, sprites and remaining police calls survive it. A killed ground form throws
 * out its rads and starts LilHunterDie, which bounces off walls four times, then bursts and leaves
 * the corpse.
 */
#include "bosses/hunter.h"

#include "bosses/boss_intro.h"
#include "core/progress.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/police.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "player/ids.h"
#include "player/player.h"
#include "player/skills.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effects.h"
#include "world/fx.h"
#include "world/pickups.h"
#include "world/puffs.h"
#include "world/world_rules.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {

// Both forms list the shared fields through this one template, which keeps their names equal in a
// snapshot. A member added to HunterFields crosses take_off and ground by itself, but needs a line
// here to be kept in a snapshot.
template <class T> void hunter_fields(FieldTable<T>& t) {
    t.number("z", &T::z)
        .number("dodge", &T::dodge)
        .flag("intro", &T::intro)
        .whole("spawns", &T::spawns, 0, 6)
        .flag("sndhalfhp", &T::sndhalfhp)
        .flag("sndtaunt", &T::sndtaunt)
        .number("tauntdelay", &T::tauntdelay);
}

} // namespace

HVX_REGISTER(LilHunter)
HVX_FIELDS(LilHunter, t) {
    hunter_fields(t);
}

HVX_REGISTER(LilHunterFly)
// The ground form's numbers under the same names, so a snapshot taken in
// flight lands the same hunter.
HVX_FIELDS(LilHunterFly, t) {
    enemy_fields(t);
    hunter_fields(t);
    t.numbers("alarm", &LilHunterFly::alarm_)
        .number("hp", &LilHunterFly::hp)
        .number("max_hp", &LilHunterFly::max_hp)
        .number("team", &LilHunterFly::team, -1, 3)
        .number("size", &LilHunterFly::size)
        .number("inframes", &LilHunterFly::inframes)
        .number("last_hit", &LilHunterFly::last_hit)
        .number("raddrop", &LilHunterFly::raddrop)
        .number("corpse", &LilHunterFly::corpse, 0, 1)
        .number("index", &LilHunterFly::index)
        .asset("spr_idle", &LilHunterFly::spr_idle)
        .asset("spr_walk", &LilHunterFly::spr_walk)
        .asset("spr_hurt", &LilHunterFly::spr_hurt)
        .asset("spr_dead", &LilHunterFly::spr_dead)
        .asset("spr_chrg", &LilHunterFly::spr_chrg)
        .asset("spr_fire", &LilHunterFly::spr_fire)
        .asset("spr_shadow", &LilHunterFly::spr_shadow)
        .number("spr_shadow_x", &LilHunterFly::spr_shadow_x)
        .number("spr_shadow_y", &LilHunterFly::spr_shadow_y)
        .asset("snd_hurt", &LilHunterFly::snd_hurt)
        .asset("snd_dead", &LilHunterFly::snd_dead);
}

HVX_REGISTER(LilHunterDie)
HVX_COLLISION(LilHunterDie, Wall, on_wall)
HVX_FIELDS(LilHunterDie, t) {
    t.number("trn", &LilHunterDie::trn).whole("bounces", &LilHunterDie::bounces, 0, kAnyNumber);
}

namespace {

constexpr int kAchievementHunterKiller = 32;
constexpr char kIdle[] = "sprLilHunterIdle", kLanded[] = "sprLilHunterLanded";
constexpr char kLiftStart[] = "sprLilHunterLiftStart", kLift[] = "sprLilHunterLift",
               kLand[] = "sprLilHunterLand";

double spr(const World& w, std::string_view name) {
    return sprite_named(w, name);
}

// Fills HunterBody by position, so this list must follow the order of the struct's members. They
// are all doubles, and a swapped pair would still compile. A new member also needs a line in
// give_body, the way back, and in the flying form's field list.
HunterBody body_of(const hitme& h) {
    return {h.hp,         h.max_hp,       h.team,         h.size,     h.inframes, h.last_hit, h.raddrop,
            h.corpse,     h.spr_idle,     h.spr_walk,     h.spr_hurt, h.spr_dead, h.spr_chrg, h.spr_fire,
            h.spr_shadow, h.spr_shadow_x, h.spr_shadow_y, h.snd_hurt, h.snd_dead, h.index};
}

void give_body(const HunterBody& b, hitme& h) {
    h.hp = b.hp, h.max_hp = b.max_hp, h.team = b.team, h.size = b.size, h.inframes = b.inframes;
    h.last_hit = b.last_hit, h.raddrop = b.raddrop, h.corpse = b.corpse;
    h.spr_idle = b.spr_idle, h.spr_walk = b.spr_walk, h.spr_hurt = b.spr_hurt, h.spr_dead = b.spr_dead;
    h.spr_chrg = b.spr_chrg, h.spr_fire = b.spr_fire;
    h.spr_shadow = b.spr_shadow, h.spr_shadow_x = b.spr_shadow_x, h.spr_shadow_y = b.spr_shadow_y;
    h.snd_hurt = b.snd_hurt, h.snd_dead = b.snd_dead, h.index = b.index;
}

// The gun behind the body when aiming up, in front when aiming down, both
// raised by the height.
void draw_hunter(const Instance& i, const EnemyFields& f, double z) {
    Renderer* r = i.world().renderer;
    if (!r) return;
    const int blend = colour_from(i.image_blend);
    const double gun = spr(i.world(), "sprLilHunterGun");
    auto draw_gun = [&] {
        if (gun >= 0)
            r->draw_sprite_ext(static_cast<int>(gun), 0, i.x - lengthdir_x(f.wkick, f.gunangle),
                               i.y + z - lengthdir_y(f.wkick, f.gunangle), 1, f.right, f.gunangle, blend,
                               i.image_alpha);
    };
    if (f.gunangle <= 180) draw_gun();
    if (i.sprite_index >= 0)
        r->draw_sprite_ext(static_cast<int>(i.sprite_index), i.image_index, i.x, i.y + z, f.right, 1, 0,
                           blend, i.image_alpha);
    if (f.gunangle > 180) draw_gun();
}

// Thrown out of the hunter: its motion plus a push, damped by its speed.
void throw_rad(Instance& from, Instance& rad, double raddrop) {
    World& w = from.world();
    rad.hspeed = static_cast<double>(from.hspeed);
    rad.vspeed = static_cast<double>(from.vspeed);
    rad.motion_add(w.rand.random(360), w.rand.random_range(2, 2 + raddrop / 2));
    // The damping count is fixed before the loop changes the speed. A rad at 10 is slowed ten
    // times to about 3.5 and one at 20 twenty times to about 2.4, so a harder throw does not mean
    // a faster rad.
    const double n = round_even(rad.speed);
    for (double k = 0; k < n; ++k)
        rad.speed *= 0.9;
}

} // namespace

void hunter_fire_ring(Instance& from, double team, double cause) {
    World& w = from.world();
    const double fire = spr(w, "sprFireLilHunter");
    // 80 shots 4.5 degrees apart close the circle exactly, and the random first angle shifts its
    // gaps. Each shot first slides up to 12 pixels out, stopping at solids, and then gets its
    // speed.
    const double first = w.rand.random(360);
    for (int i = 0; i < 80; ++i) {
        const double a = first + 4.5 * i;
        Instance* made = spawn<TrapFire>(w, from.x, from.y);
        if (!made) continue;
        auto& f = static_cast<TrapFire&>(*made);
        f.sprite_index = fire;
        f.team = team;
        f.hit_id = cause;
        w.move_contact_solid(f, a, 12);
        f.motion_add(a, w.rand.random_range(2, 2.2));
    }
}

// ---------------------------------------------------------------- on the ground

void LilHunter::create() {
    World& w = world();
    const double loops = boss_loops(w);
    const EnemyRow row{
        .hp = 140 * (1 + loops / 3),
        .rads = 20,
        .size = 1,
        .sprites = {.idle = kIdle, .walk = kIdle, .hurt = "sprLilHunterHurt", .dead = "sprLilHunterDead"},
    };
    create_with(row);
    snd_hurt = snd_named(w, "sndLilHunterHurt");
    snd_dead = snd_named(w, "sndLilHunterDeath");
    walk = 0;
    gunangle = r(360);
    wkick = 0;
    dodge = 0;
    z = 0;
    intro = 0;
    spawns = 6;
    // Loops bring the first take-off sooner: 210 frames on loop 0, 70 on loop 2. The first
    // decision is 30 frames later, so unless the take-off is put off the hunter flies before it
    // decides anything.
    const double first = std::max(1.0, 210 / (loops + 1));
    alarm_[2] = first;
    alarm_[1] = first + 30;
    sndtaunt = sndhalfhp = tauntdelay = 0;
}

void LilHunter::alarm(int n) {
    switch (n) {
    case 1:
        decide();
        break;
    case 2:
        timed_take_off();
        break;
    case 3:
        // The landing pose is over.
        spr_idle = spr_walk = spr(world(), kIdle);
        if (sprite_index == spr(world(), kLanded)) sprite_index = spr_idle;
        break;
    default:
        enemy::alarm(n);
    }
}

// The timed take-off waits for a moving player: while the nearest one stands still it tries again
// 2 frames later. With no player it goes up at once. Alarm 2 is not set again after that, so later
// flights come from decide.
void LilHunter::timed_take_off() {
    if (hp <= 0.5) return;
    const Player* p = world().nearest<Player>(x, y);
    if (p && p->speed <= 0) {
        alarm_[2] = 2;
        return;
    }
    take_off();
}

LilHunterFly* LilHunter::take_off() {
    World& w = world();
    sprite_index = spr(w, kLiftStart);
    image_index = 0;
    snd_play(w, "sndLilHunterTakeOff");
    // Copied before the change, since change_type turns this same instance into a LilHunterFly and
    // runs no handler to fill it. The sprite set above is the first state of the flight, which
    // LilHunterFly::animationEnd moves on.
    const EnemyFields enemy_part = *this;
    const HunterFields hunter_part = *this;
    const HunterBody body = body_of(*this);
    Instance* now = w.change_type(*this, LilHunterFly::static_type(), ChangeMode::NoHandlers);
    if (!now->is<LilHunterFly>()) return nullptr;
    auto& fly = static_cast<LilHunterFly&>(*now);
    static_cast<EnemyFields&>(fly) = enemy_part;
    static_cast<HunterFields&>(fly) = hunter_part;
    static_cast<HunterBody&>(fly) = body;
    return &fly;
}

void LilHunter::decide() {
    if (hp <= 0.5) return;
    alarm_[1] = 20 + r(6);
    scrTarget(*this);
    Player* t = target_player();
    if (!t) {
        if (one_in(10)) {
            wander(8 + r(4));
            gunangle = direction;
            face_motion();
        }
        return;
    }
    const double d = dist(*t);
    if (one_in(30) || (d < 64 && r(3) < 2) || (d > 160 && one_in(16))) {
        // The odds are 1 in 30 at any distance, about 2 in 3 within 64 pixels and about 1 in 16
        // beyond 160. Afterwards this object is no longer a LilHunter, hence the return.
        take_off();
        return;
    }
    if (in_sight(*t)) {
        if (r(4) < 3) {
            if (d < kFanRange)
                fan(*t);
            else
                stream(*t);
        } else {
            walk_to(away(*t) + pm(10), 8 + r(4));
            // The next decision waits for the retreat to end, as user takes one off walk per call.
            alarm_[1] = walk;
            aim(*t);
        }
    } else if (one_in(2) && spawns > 0 && hp / max_hp < spawns / 6) {
        // Out of sight, half the time, the hunter calls police if its share of health is under
        // spawns / 6. The first call needs some loss, the second less than 5/6 and the last less
        // than 1/6, which spreads the six calls over the fight.
        police_call();
    } else {
        walk_to(away(*t) + pm(10), 40 + r(10));
        aim(*t);
        // A third of the pause, about 7 to 9 frames, is shorter than the 40 to 50 frames of
        // walking, so it looks for the target again on the way.
        alarm_[1] /= 3;
    }
    face(*t);
    if (walk > 0) motion_add(away(*t), 0.3);
}

void LilHunter::fan(const Instance& t) {
    World& w = world();
    const double loops = boss_loops(w);
    gunangle = toward(t) + pm(25);
    snd_play_hit_big(*this, "sndLilHunterBouncerFan", 0.2);
    wkick = 8;
    alarm_[1] /= 1 + 2 * loops;
    // On loop 0 the fan is 11 bouncers, 10 degrees apart, from -50 to 50 around gunangle. They use
    // the angle with its random error; aim turns the gun to the target afterwards.
    const double first = fan_first(loops);
    for (int i = 0; i < fan_count(loops); ++i)
        shot<LHBouncer>(gunangle + first + 10 * i, 3);
    walk_to(away(t) + pm(10), 20);
    aim(t);
}

void LilHunter::stream(const Instance& t) {
    World& w = world();
    alarm_[1] = 5 + r(6);
    gunangle = toward(t) + pm(15);
    snd_play_hit_big(*this, "sndLilHunterBulletBurst", 0.2);
    wkick = 8;
    const double n = 10 + 2 * boss_loops(w);
    // The bullets share one angle and differ in speed, 7 to 13, so the burst stretches into a line
    // as it flies.
    for (int i = 0; i < n; ++i)
        shot<EnemyBullet1>(gunangle, w.rand.random_range(7, 13));
}

void LilHunter::police_call() {
    World& w = world();
    snd_play_hit_big(*this, "sndLilHunterPoliceCall", 0.1);
    walk = 0;
    for (int i = 0; i < 30; ++i) {
        auto* p = w.create<ROVUPortalCharge>(x + pm(48), y + pm(48));
        const double spd = w.rand.random_range(2, 3);
        p->motion_add(point_direction(p->x, p->y, x, y), spd);
        // Each charge flies at the hunter's spot and its alarm 0 is timed to the arrival: 48
        // pixels at speed 2 take 24 frames. One made right on that spot would get 0, hence the
        // minimum of 1.
        p->alarm_[0] = std::max(1.0, point_distance(p->x, p->y, x, y) / spd);
    }
    spawns -= 1;
    // Loops 0 and 1 give one spawner, loop 3 gives three.
    const double calls = 1 + std::max(0.0, boss_loops(w) - 1);
    for (int i = 0; i < calls; ++i)
        w.create<ROVUSpawn>(x, y);
    alarm_[1] += 45;
}

void LilHunter::user(int n) {
    if (n != 0) return;
    World& w = world();
    if (walk > 0) {
        motion_add(direction, 0.8);
        walk -= 1;
    }
    // The lower bound of 1 keeps the hunter drifting even when it is not walking.
    speed = std::clamp<double>(speed, 1, 4);
    if (dodge > 0) {
        w.move_contact_solid(*this, direction, 6);
        dodge -= 1;
    }
    const Player* t = target_player();
    if (w.exists<Player>() && one_in(90) && t) {
        // Within 64 pixels the dash goes straight at the target; farther off it keeps the present
        // direction. It starts on the next call and adds up to 6 pixels on each of 4 calls.
        if (dist(*t) < 64) direction = toward(*t);
        dodge = 4;
    }
    if (hp < max_hp / 2 && sndhalfhp == 0) {
        sndhalfhp = 1;
        snd_play(w, "sndLilHunterUnderHalfHealth");
    }
    if (!w.exists<Player>()) {
        tauntdelay += 1;
        if (tauntdelay > 50 && sndtaunt == 0) {
            sndtaunt = 1;
            snd_play(w, "sndLilHunterTaunt");
        }
    }
}

void LilHunter::draw() {
    draw_hunter(*this, *this, 0);
}

void LilHunter::destroy() {
    // Removal with health left skips all the effects below. The base handler is not called, so the
    // kill count, music and rads are handled here.
    if (hp > 0.5) return;
    World& w = world();
    GameCont* gc = game_cont(w);
    scrDrop(*this, 200, 0);
    MusCont::cue(w, MusicCue::boss_cleared);
    w.create<Explosion>(x, y);
    hunter_fire_ring(*this, team, spr_idle);
    w.create<PortalClear>(x, y);
    auto* flight = w.create<LilHunterDie>(x, y);
    flight->hit_id = spr_hurt;
    flight->team = team;
    if (gc) gc->kills += 1;
    if (const Player* me = find_local_player(w)) {
        if (UberCont* uc = uber(w))
            if (double* n = progress_slot(uc->ctot_kill, me->race)) *n += 1;
        w.with<Player>([&](Player& p) {
            if (p.race == character::melting) raddrop += 1;
        });
    }
    snd_play(w, snd_dead);
    // Above 15, ten rads at a time become one BigRad and the rest fly singly: 20 gives one big and
    // 10 small, 36 gives three big and 6 small.
    while (raddrop > 15) {
        raddrop -= 10;
        throw_rad(*this, *w.create<BigRad>(x, y), raddrop);
    }
    for (double k = raddrop; k > 0; --k)
        throw_rad(*this, *w.create<Rad>(x, y), raddrop);
    scrAchievement(w, kAchievementHunterKiller);
}

// ---------------------------------------------------------------- in the air

void LilHunterFly::step() {
    World& w = world();
    // The climb ends kOutOfSight above view_y and higher than 160. From z 0 that takes at least 21
    // steps of 8, to -168. The fall starts within the same step, and 17 steps of 10 bring z to 2,
    // which lands it.
    if (sprite_index == spr(w, kLift)) {
        z -= kRise;
        if (y + z < w.view_y - kOutOfSight && z < kTopZ) {
            relocate();
            sprite_index = spr(w, kLand);
            image_index = 0;
        }
    }
    // Neither step nor animationEnd moves on from the hurt sprite, so the flight would stall; the
    // lift starts over instead.
    if (spr_hurt >= 0 && sprite_index == spr_hurt) {
        sprite_index = spr(w, kLiftStart);
        image_index = 0;
    }
    if (sprite_index == spr(w, kLand)) {
        z += kFall;
        if (z >= 0) land();
    }
}

void LilHunterFly::animationEnd() {
    if (sprite_index == spr(world(), kLiftStart)) sprite_index = spr(world(), kLift);
}

void LilHunterFly::relocate() {
    World& w = world();
    const Player* p = w.first<Player>();
    if (!p) return;
    x = p->x;
    y = p->y;
    // Two times in three it lands right on the player. Otherwise it takes a random point of the
    // floor nearest to a spot 120 pixels off, or still the player's place if no floor box is
    // found.
    if (w.rand.random(3) >= 1) return;
    const double dir = w.rand.random(360);
    const Floor* f = w.nearest<Floor>(x + 16 + lengthdir_x(120, dir), y + 16 + lengthdir_y(120, dir));
    Box b;
    if (!f || !w.bbox(*f, b)) return;
    x = w.rand.random_range(b.left, b.right);
    y = w.rand.random_range(b.top, b.bottom);
}

void LilHunterFly::land() {
    World& w = world();
    BackCont::add_shake(w, 5);
    snd_play(w, "sndLilHunterLanding");
    w.create<PortalClear>(x, y);
    hunter_fire_ring(*this, team, spr(w, kIdle));
    for (int i = 0; i < 6; ++i) {
        auto* d = w.create<Dust>(x + w.rand.random_range(-8, 8), y + w.rand.random(16));
        d->motion_add(w.rand.random(360), w.rand.random_range(3, 4));
    }
    z = 0;
    alarm_[1] = 20 + w.rand.random(10);
    if (intro == 0) {
        snd_play(w, "sndLilHunterFirstLanding");
        MusCont::cue(w, MusicCue::boss);
        scrBossIntro(w, boss_intro::hunter);
        intro = 1;
    }
    // The landed sprite stands in for idle and walk until alarm 3 puts the normal one back. That
    // is 12.5 frames off and the next decision at least 20, so the pose is over before the hunter
    // acts.
    spr_idle = spr_walk = spr(w, kLanded);
    sprite_index = spr_idle;
    image_index = 0;
    alarm_[3] = 12.5;
    // Kept last: it copies the values set above, and this object is then a LilHunter.
    ground();
}

LilHunter* LilHunterFly::ground() {
    const EnemyFields enemy_part = *this;
    const HunterFields hunter_part = *this;
    const HunterBody body = *this;
    Instance* now = world().change_type(*this, LilHunter::static_type(), ChangeMode::NoHandlers);
    if (!now->is<LilHunter>()) return nullptr;
    auto& hunter = static_cast<LilHunter&>(*now);
    static_cast<EnemyFields&>(hunter) = enemy_part;
    static_cast<HunterFields&>(hunter) = hunter_part;
    give_body(body, hunter);
    return &hunter;
}

void LilHunterFly::draw() {
    draw_hunter(*this, *this, z);
}

// ---------------------------------------------------------------- the death flight

void LilHunterDie::create() {
    World& w = world();
    projectile::create();
    typ = projectile_kind::untouched;
    sprite_index = spr(w, "sprLilHunterDie");
    image_speed = 0.4;
    trn = (5 + w.rand.random(5)) * w.rand.choose({1.0, -1.0});
    const Player* p = w.first<Player>();
    direction = p ? point_direction(x, y, p->x, p->y) : w.rand.random(360);
    bounces = 0;
    snd_play_hit_big(*this, "sndLilHunterDeathFlightStart", 0.2);
    speed = 2;
    w.create<PortalClear>(x, y);
}

void LilHunterDie::step() {
    World& w = world();
    w.create<Smoke>(x, y);
    image_angle = direction - 90;
    if (bounces < kLastBounce) {
        // From 2 the speed reaches 6 in two steps and then gains 0.05 a step, while the turn rate
        // drifts by up to half a degree.
        speed += speed < 6 ? 2 : 0.05;
        direction += trn;
        trn += w.rand.random_range(-0.5, 0.5);
    } else {
        // After the fourth bounce the speed is 0, so turning the direction spins the sprite on the
        // spot.
        direction += 59;
    }
}

void LilHunterDie::on_wall(Wall&) {
    World& w = world();
    w.move_bounce_solid(*this);
    bounces += 1;
    // The 15-frame fuse is lit when the count reaches exactly 4, so further contacts cannot
    // restart it.
    if (bounces == kLastBounce && speed > 0) {
        speed = 0;
        alarm_[2] = 15;
    } else if (bounces < kLastBounce) {
        w.create<PortalClear>(x, y);
    }
}

void LilHunterDie::alarm(int n) {
    if (n == 2) instance_destroy();
}

void LilHunterDie::destroy() {
    World& w = world();
    snd_play(w, "sndBlastProjectile");
    snd_play(w, "sndLilHunterDeath");
    const double rounds = 1 + boss_loops(w);
    for (int i = 0; i < rounds; ++i) {
        const double a = w.rand.random(360);
        for (double k : {0.0, 120.0, 240.0})
            w.create<Explosion>(x + lengthdir_x(12, a + k), y + lengthdir_y(12, a + k))->hit_id =
                sprite_index;
    }
    auto* body = w.create<Corpse>(x, y);
    body->size = 1;
    body->mask_index = spr(w, "mskPlayer");
    body->sprite_index = spr(w, "sprLilHunterDead");
    body->image_xscale = w.rand.choose({1.0, -1.0});
    // After the last bounce the speed is 0, so the body lies still unless the mutation adds 8. The
    // cap comes last to cover that bonus.
    body->motion_set(direction, speed);
    if (w.exists<Player>() && run_skill(w, mutation::impact_wrists)) body->speed += 8;
    body->speed = std::min<double>(body->speed, 16);
}

} // namespace hvx
