/*
 * Runs two kinds of rat that chase on sight, and a king that throws the smaller kind in volleys.
 * Alarm 1 is the decision tick throughout, and user(0) spends walk as movement. The king counts
 * its thrown rats in spawns; once enough are out, the end of a volley may change it in place into
 * the enraged form, which waits for a close target, charges, and destroys itself when the charge
 * runs out.
 */
#include "enemies/rats.h"

#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effect_kinds.h"

namespace hvx {

HVX_REGISTER(Rat)
HVX_REGISTER(FastRat)
HVX_REGISTER(Ratking)
HVX_REGISTER(RatkingRage)
HVX_COLLISION(Ratking, Wall, on_wall)
HVX_COLLISION(RatkingRage, Wall, on_wall)

namespace {
// The king's own fields, carried across its change.
template <class T> void king_fields(FieldTable<T>& t) {
    t.whole("spawns", &T::spawns, 0, kAnyNumber).number("mydir", &T::mydir);
}

constexpr EnemyRow kRat{
    .hp = 7,
    .rads = 4,
    .bite = 2,
    .sprites = {.idle = "sprRatIdle", .walk = "sprRatWalk", .hurt = "sprRatHurt", .dead = "sprRatDead"},
    .sounds = {.hurt = enemy_snd::rat_hurt, .dead = enemy_snd::rat_dead, .melee = enemy_snd::rat_melee},
};
constexpr EnemyRow kFastRat{
    .hp = 4,
    .rads = 0,
    .bite = 2,
    .sprites = {.idle = "sprFastRatIdle", .walk = "sprFastRatWalk", .hurt = "sprFastRatHurt", .dead = "sprFastRatDead"},
    .sounds = {.hurt = enemy_snd::fast_rat_hurt, .dead = enemy_snd::fast_rat_dead, .melee = enemy_snd::fast_rat_melee},
};
constexpr EnemyRow kRatking{
    .hp = 35,
    .rads = 20,
    .size = 2,
    .sprites = {.idle = "sprRatkingIdle",
                .walk = "sprRatkingWalk",
                .hurt = "sprRatkingHurt",
                .dead = "sprRatkingDead",
                .fire = "sprRatkingFire"},
    .shadow = "sprShadowBig",
    .shadow_y = 4,
    .sounds = {.hurt = enemy_snd::ratking_hurt, .dead = enemy_snd::ratking_dead},
};

void acid_along(World& w, double x, double y, double dir) {
    auto* a = w.create<AcidStreak>(x, y);
    a->motion_add(dir, 8);
    a->image_angle = a->direction;
}
} // namespace

HVX_FIELDS(Ratking, t) { king_fields(t); }
HVX_FIELDS(RatkingRage, t) { king_fields(t); }

// ---------------------------------------------------------------- rats

void RatBody::alarm(int n) {
    if (n != 1) return enemy::alarm(n);
    scrTarget(*this);
    // Re-armed before anything is decided, so a rat without a target keeps thinking, every 10 to
    // 40 frames.
    alarm_[1] = 10 + r(30);
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        walk_to(toward(*t) + aim_spread(), 40 + r(10));
        // Decides again when the run ends.
        alarm_[1] = walk;
    } else if (t ? one_in(5) : one_in(10)) {
        // Reached one time in five with a target out of sight, one in ten with none.
        wander(10 + r(15));
    }
}

void RatBody::user(int n) {
    if (n != 0) return;
    motion_step(0.8, cap);
    face_motion();
}

void Rat::create() {
    create_with(kRat);
    walk = 0;
    alarm_[1] = 30 + r(90);
}

void FastRat::create() {
    cap = 4.5;
    create_with(kFastRat);
    walk = 0;
    alarm_[1] = 1 + r(90);
    alarm_[3] = 900;
    givekill = 0;
    snd_play(world(), enemy_snd::fast_rat_born);
}

void FastRat::alarm(int n) {
    if (n != 3) return RatBody::alarm(n);
    // Old age empties the health instead of destroying the rat here, and alarm 3 is not armed
    // again.
    speed = 0;
    hp = 0;
    snd_play(world(), enemy_snd::fast_rat_expire);
}

void FastRat::destroy() {
    givekill = 0;
    enemy::destroy();
    scrDrop(*this, 20, 0);
    acid_along(world(), x, y, direction);
}

// ---------------------------------------------------------------- the king

void RatkingBody::drop_and_die() {
    scrDrop(*this, 12, 16);
    enemy::destroy();
}

void Ratking::create() {
    World& w = world();
    create_with(kRatking);
    ammo = w.rand.choose({3.0, 4.0, 5.0});
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 1 + r(90);
    spawns = 0;
    mydir = 0;
}

void Ratking::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) volley();
    else enemy::alarm(n);
}

void Ratking::tick() {
    alarm_[1] = 30 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (!one_in(10)) return;
        wander(40 + r(10));
        face_motion();
        return;
    }
    walk = 10 + r(10);
    if (in_sight(*t) && one_in(3)) {
        ammo = world().rand.choose({3.0, 4.0, 5.0});
        // The first rat leaves on the next frame, then one every 6: with ammo 5 they go on frames
        // 1, 7, 13, 19 and 25, and the closing call comes on 31.
        alarm_[2] = 1;
        aim(*t);
        snd_play(world(), enemy_snd::ratking_volley);
        alarm_[1] = 30 + r(5);
        walk = 40 + r(10);
    }
    // Backs off at an angle; close up, it mostly turns on the target.
    direction = away(*t) + pm(40);
    speed = 0.4;
    if (dist(*t) < 64) {
        walk = 40 + r(10);
        const double dir = away(*t) + pm(10);
        // Two times in three the heading is flipped. With the target due right, away is 180; a
        // spread of 5 makes 185, and the flip gives 365, which is 5, almost straight at it.
        direction = r(3) < 2 ? dir + 180 : dir;
    }
    face(*t);
}

void Ratking::volley() {
    World& w = world();
    if (ammo > 0) {
        spawns += 1;
        ammo -= 1;
        alarm_[2] = 6;
        sprite_index = spr_fire;
        w.create<FastRat>(x, y)->motion_add(gunangle + pm(20), 3 + r(1));
        return;
    }
    // Ammo is spent: this last call drops the firing pose and sets a fresh wait before the next
    // decision.
    sprite_index = spr_idle;
    alarm_[1] = 40 + r(10);
    // Needs at least 25 rats thrown and is asked only as a volley ends. Five volleys of 5 reach
    // it; eight of 3 make 24 and need a ninth.
    if (spawns > 24 && r(4) < 3) enrage();
}

RatkingRage* Ratking::enrage() {
    World& w = world();
    spr_idle = sprite_named(w, "sprRatkingRageIdle");
    spr_walk = sprite_named(w, "sprRatkingRageWalk");
    // With walk at 0 the enraged king's user() neither thrusts nor bursts until its first charge.
    walk = 0;
    alarm_[1] = 30;
    // Read before the change, after which this object is no longer a Ratking.
    const double thrown = spawns, heading = mydir;
    auto* rage = change_kind<RatkingRage>(*this);
    if (!rage) return nullptr;
    rage->spawns = thrown;
    rage->mydir = heading;
    return rage;
}

void Ratking::user(int n) {
    if (n == 0) motion_step(0.5, 2);
}

void Ratking::destroy() {
    World& w = world();
    drop_and_die();
    double a = r(360);
    // Five streaks, 72 degrees apart: a start of 10 gives 10, 82, 154, 226 and 298.
    for (int i = 0; i < 5; ++i, a += 72) w.create<AcidStreak>(x, y)->motion_add(a, 8);
}

void RatkingRage::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void RatkingRage::tick() {
    alarm_[1] = 30 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    // The king waits, however long, for a target closer than 100. A charge outlasts the alarm, so
    // a tick inside it can renew it: with alarm 35 and walk 45, a target still close on frame 35
    // brings a new heading and 40 to 50 more frames before the burst.
    if (!t || !(dist(*t) < 100)) return;
    walk = 40 + r(10);
    mydir = toward(*t) + pm(10);
    meleedamage = 4;
    speed = 0.4;
    face(*t);
}

void RatkingRage::user(int n) {
    if (n != 0) return;
    if (walk > 0) {
        walk -= 1;
        motion_add(mydir, 1.5);
        // The charge spent, the king bursts: alive, so without on-kill effects.
        if (walk <= 0) instance_destroy();
    }
    if (speed > 6) speed = 6;
}

void RatkingRage::on_wall(Wall& wall) {
    World& w = world();
    // Read before the wall is destroyed, for the effect placed where it stood.
    const double wx = wall.x, wy = wall.y;
    wall.instance_destroy();
    w.create<FloorExplo>(wx, wy);
}

void RatkingRage::destroy() {
    World& w = world();
    drop_and_die();
    double a = r(360);
    for (int i = 0; i < 5; ++i, a += 72) {
        // Each rat shares its angle with an acid streak, which is faster at 8 against 3 to 4.
        w.create<FastRat>(x, y)->motion_add(a, 3 + r(1));
        acid_along(w, x, y, a);
    }
}

} // namespace hvx
