/*
 * These props turn their own breaking into a blast: destroy() spawns explosions, burning ground
 * and sounds around the position where the prop stood. The barrels share one helper for blast and
 * scorch, run the base destroy, then add flames. Cars and the water mine have their own begin
 * step, which goes from hurt flash to break check to motion rule to count_inframes and stops early
 * once the prop has broken. The mine hands its blast to a second instance, which waits for its
 * animation to end before exploding.
 */
#include "world/explosive_props.h"

#include "core/areas.h"
#include "core/utils.h"
#include "engine/world.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/bullets.h"
#include "projectiles/shot_kinds.h"
#include "render/snd.h"
#include "run/floor_maker.h"
#include "run/tiles.h"
#include "world/decals.h"
#include "world/flames.h"
#include "world/looks.h"
#include "world/pickups.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
constexpr char kNoMask[] = "";

double uniform(World& w, double n) { return w.rand.random_range(-n, n); }

// Burning ground around a point, within n px on each axis.
void flames_within(prop& p, int count, double n) {
    World& w = p.world();
    for (int i = 0; i < count; ++i) w.create<GroundFlame>(p.x + uniform(w, n), p.y + uniform(w, n));
}

Instance* scorch_below(Instance& p) { return p.world().create<Scorchmark>(p.x, p.y + 6); }

// A barrel's blast, its mark and its corpse; the flames and sounds follow.
void barrel_blast(prop& p) {
    p.world().create<Explosion>(p.x, p.y);
    scorch_below(p);
}
} // namespace

HVX_REGISTER(Barrel)
void Barrel::destroy() {
    barrel_blast(*this);
    prop::destroy();
    // Both ends of the range count, so 2 to 5 flames land in a square reaching 10 px each way from
    // the barrel.
    flames_within(*this, static_cast<int>(world().rand.irandom_range(2, 5)), 10);
    snd_play(world(), "sndBlast");
}

HVX_REGISTER(ToxicBarrel)
void ToxicBarrel::destroy() {
    World& w = world();
    barrel_blast(*this);
    prop::destroy();
    // All 25 clouds start on the same point, unlike the flames, which are scattered at creation.
    for (int i = 0; i < 25; ++i) w.create<ToxicGas>(x, y);
    snd_play(w, "sndBlast");
    snd_play(w, 250);
    flames_within(*this, static_cast<int>(w.rand.irandom_range(2, 5)), 10);
}

HVX_REGISTER(GoldBarrel)
void GoldBarrel::destroy() {
    barrel_blast(*this);
    prop::destroy();
    snd_play(world(), "sndBlast");
    flames_within(*this, static_cast<int>(world().rand.irandom_range(2, 5)), 10);
}

HVX_REGISTER(SmallGenerator)
void SmallGenerator::create() {
    raddrop = 5; // the base clears it: the generator's rads are its own
    prop::create();
    image_xscale = world().rand.choose({1.0, -1.0});
}
void SmallGenerator::destroy() {
    World& w = world();
    prop::destroy();
    GreenExplosion* blast = w.create<GreenExplosion>(x, y);
    // Set after creation, so these values replace whatever the blast was made with.
    blast->team = team::all;
    blast->hit_id = spr_idle;
    snd_play_hit(*blast, snd_named(w, "sndBlast"));
    flames_within(*this, 6, 32);
    for (int i = 0; i < 5; ++i) w.create<Rad>(x, y);
}

HVX_REGISTER(Car)
void Car::create() {
    World& w = world();
    wear_set(*this, run_area_is(w, area::frozen_city) && w.exists<Player>() ? "FrozenCar" : "Car");
    prop::create();
}

void Car::beginStep() { car_begin_step(true); }

// With may_break false the break check is skipped and the car only slides. After a break the
// function must return at once, because the rest would work on a destroyed car.
void prop::car_begin_step(bool may_break) {
    hurt_flash();
    if (may_break && broken_now()) return;
    if (speed > 4) speed = 4;
    World& w = world();
    const bool building = generating(w) || w.exists<LevCont>() || w.exists<FloorMaker>();
    // A floor's position is its top left corner, so 16 is taken off to compare corners with the
    // car's middle. A car at 48,48 looks up 32,32 and finds the tile it is centred on.
    const Floor* f = w.nearest<Floor>(x - 16, y - 16);
    const bool ice = w.exists<Player>() && run_area_is(w, area::frozen_city) && !building && f && f->styleb == 1;
    // Friction comes off the speed each step: from the cap of 4, a car stops in 3 steps at 1.5 but
    // needs about 80 at 0.05. While a level is being built the ice is ignored.
    friction = ice ? 0.05 : 1.5;
    count_inframes();
}

void car_blast(Instance& at, int explosions, double flames_lo, double flames_hi, bool scorch_seen) {
    World& w = at.world();
    for (int i = 0; i < explosions; ++i) w.create<Explosion>(at.x + uniform(w, 3), at.y + uniform(w, 3));
    for (double n = w.rand.irandom_range(flames_lo, flames_hi); n > 0; --n) {
        Instance* f = spawn<GroundFlame>(w, at.x, at.y);
        // Each flame starts at the centre and is pushed outward until its distance is used up or a
        // solid stops it, which keeps fire from being placed beyond walls.
        if (f) w.move_contact_solid(*f, w.rand.random(360), w.rand.random_range(4, 20));
    }
    scorch_below(at)->visible = scorch_seen;
    snd_play(w, 23);
}

void Car::destroy() {
    car_blast(*this, 3, 3, 7, false);
    prop::destroy();
}

HVX_REGISTER(WaterMine)
void WaterMine::create() {
    prop::create();
    friction = 10;
    // Only a mine with something under it stays.
    if (!world().instance_place(*this, x, y, world().all())) instance_destroy(false);
}

void WaterMine::beginStep() {
    hurt_flash();
    if (broken_now()) return;
    // Going back to the start position every step undoes any push from hits.
    x = xstart;
    y = ystart;
    speed = 0;
    count_inframes();
}

void WaterMine::destroy() { world().create<WaterMineExplode>(x, y); }

HVX_REGISTER(WaterMineExplode)
void WaterMineExplode::create() {
    dress_kind(*this, object_type().name, kNoMask);
    image_speed = 0.4;
}

void WaterMineExplode::animationEnd() {
    World& w = world();
    w.create<Explosion>(x + uniform(w, 3), y + uniform(w, 3));
    scorch_below(*this);
    // The shots are handed to team::all after creation, and each is turned to face the way it
    // flies.
    ring(w, 10, [&](double dir) {
        AllyBullet* b = w.create<AllyBullet>(x, y);
        b->motion_add(dir, 4);
        b->image_angle = dir;
        b->team = team::all;
    });
    snd_play(w, "sndWaterBlast");
    instance_destroy();
}

} // namespace hvx
