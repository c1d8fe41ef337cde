/*
 * Runs a gun-carrying bird that is one object type on the ground and another in the air. On the
 * ground alarm 1 decides between walking, a burst through alarm 2 and taking off. scrRavenLift()
 * picks a landing spot and changes the type; aloft the sprite marks the phase, from lift through
 * flight to landing, and land() changes it back. Both changes carry the enemy and raven fields
 * across by hand, and taking off or landing can set neighbours flying too.
 */
#include "enemies/ravens.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/flung_fx.h"
#include "world/puffs.h"
#include "world/world_rules.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(Raven)
HVX_REGISTER(RavenFly)
HVX_FIELDS(Raven, t) { raven_fields(t); }
HVX_FIELDS(RavenFly, t) {
    enemy_fields(t);
    raven_fields(t);
    t.numbers("alarm", &RavenFly::alarm_).asset("ground_mask", &RavenFly::ground_mask);
}

namespace {
namespace snd {
constexpr SoundId hurt = 229, dead = 228, caw = 231, lift = 232, land = 230, fire = 167;
}
constexpr EnemyRow kRaven{
    .hp = 10,
    .rads = 4,
    .sprites = {.idle = "sprRavenIdle", .walk = "sprRavenWalk", .hurt = "sprRavenHurt", .dead = "sprRavenDead"},
    .sounds = {.hurt = snd::hurt, .dead = snd::dead},
};

bool strictly_in_view(const Instance& i) {
    const World& w = i.world();
    return i.x > w.view_x && i.x < w.view_x + w.view_w && i.y > w.view_y && i.y < w.view_y + w.view_h;
}

void dust_puffs(Instance& i) {
    World& w = i.world();
    for (int k = 0; k < 6; ++k)
        spawn_moving<Dust>(w, i.x - 8 + w.rand.random(16), i.y + w.rand.random(16), w.rand.random(360),
                           3 + w.rand.random(1));
}

// The ravens on the ground near `from` that `target` sees, each asked 2 in 3.
void lift_neighbours(World& w, const Instance& from, const Instance& target, double lo, double hi) {
    // Lifting changes an instance's type in mid-loop, so this goes over a snapshot and checks each
    // entry again. Both bounds are exclusive; a lo of -1 lets in a raven at distance 0.
    for (Instance* i : w.snapshot(Raven::static_type())) {
        if (i == &from || !i->exists() || !i->is<Raven>()) continue;
        const double d = point_distance(from.x, from.y, i->x, i->y);
        if (!(d > lo && d < hi)) continue;
        if (w.collision_line(target.x, target.y, i->x, i->y, Wall::static_type())) continue;
        if (w.rand.random(3) < 2) scrRavenLift(*i);
    }
}

void gun_at(const Instance& i, const EnemyFields& e, double yoff) {
    Renderer* rd = i.world().renderer;
    const double gun = sprite_named(i.world(), "sprRavenGun");
    if (!rd || gun < 0) return;
    // Recoil pulls the gun back along its barrel: at gunangle 0 and wkick 5 it is drawn 5 pixels
    // to the left.
    rd->draw_sprite_ext(static_cast<int>(gun), 0, i.x - lengthdir_x(e.wkick, e.gunangle),
                        i.y + yoff - lengthdir_y(e.wkick, e.gunangle), 1, e.right, e.gunangle, c_white, i.image_alpha);
}
} // namespace

// ---------------------------------------------------------------- take-off

void scrRavenLift(World& w) {
    for (Instance* i : w.snapshot(Raven::static_type()))
        if (i->exists()) scrRavenLift(*i);
}

void scrRavenLift(Instance& caller) {
    // Requires a living instance of exactly this type, which the cast below relies on; a raven
    // already aloft is ignored.
    if (&caller.object_type() != &Raven::static_type() || !caller.exists()) return;
    auto& r = static_cast<Raven&>(caller);
    if (r.nofly > 0) return;
    World& w = r.world();
    dust_puffs(r);
    if (strictly_in_view(r)) snd_play(w, snd::lift);
    r.z = 0;
    scrTarget(r);
    // Stays true without a target: targetx and targety are then used as they stand, if more than
    // 16 away.
    bool found = true;
    if (const Player* t = r.target_player()) {
        found = false;
        for (int tries = 0; tries < kRavenSpotTries && !found; ++tries) {
            // Points from the pointer through the player, so the raven leaves opposite to the aim.
            // With the pointer right of the player this is 180, and the first guess lies about 128
            // to the raven's left, each axis with its own spread.
            const double a = point_direction(t->pointer.x, t->pointer.y, t->x, t->y);
            const double px = r.x + lengthdir_x(128, a + r.pm(25));
            const double py = r.y + lengthdir_y(128, a + r.pm(25));
            const Floor* f = w.nearest<Floor>(px, py);
            if (!f) break;
            const double qx = f->x + 16 + r.pm(48), qy = f->y + 16 + r.pm(48);
            const Floor* g = w.nearest<Floor>(qx, qy);
            if (!g) break;
            // Tested with the mask the raven wears on the ground; a wall at the spot costs one
            // try.
            if (w.place_meeting(r, g->x + 16, g->y + 16, Wall::static_type())) continue;
            r.targetx = g->x + 16;
            r.targety = g->y + 16;
            found = true;
        }
    }
    // With no spot within the tries it stays, as for a spot at its feet.
    if (!found || !(point_distance(r.x, r.y, r.targetx, r.targety) > 16)) return;
    r.image_index = 0;
    r.nofly = 50;
    // Copied out before the change, since r must not be read as a Raven after it. The new object
    // gets both sets back below.
    const EnemyFields kept = r;
    const RavenFields kept_raven = r;
    const double mask = r.mask_index;
    RavenFly* f = change_kind<RavenFly>(r);
    if (!f) return;
    static_cast<EnemyFields&>(*f) = kept;
    static_cast<RavenFields&>(*f) = kept_raven;
    // Set aside for land() to restore, because the raven wears mskNone while aloft.
    f->ground_mask = mask;
    f->mask_index = sprite_named(w, "mskNone");
    f->sprite_index = sprite_named(w, "sprRavenLift");
    f->image_index = 0;
    f->lifespan = 300;
}

// ---------------------------------------------------------------- on the ground

void Raven::create() {
    create_with(kRaven);
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 30 + r(90);
    wkick = 0;
    ammo = 3;
    z = 0;
    nofly = 30;
}

void Raven::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) {
        if (ammo <= 0) return; // no pose to end, nothing re-armed
        snd_play(world(), snd::fire);
        wkick = 5;
        shot<EnemyBullet1>(gunangle + pm(8), 4);
        ammo -= 1;
        // A burst of 3 fires on frames 1, 6 and 11, and the call on 16 finds no ammo. The next
        // decision comes 20 to 25 frames after the order, so it does not cut the burst short.
        alarm_[2] = 5;
    } else enemy::alarm(n);
}

void Raven::tick() {
    World& w = world();
    alarm_[1] = 20 + r(10);
    scrTarget(*this);
    Player* t = target_player();
    if (!t) {
        if (one_in(10)) wander_aimed(20 + r(10));
        return;
    }
    if (in_sight(*t)) {
        if (dist(*t) > 64) {
            if (one_in(6)) {
                alarm_[2] = 1;
                ammo = 3;
                aim(*t);
                alarm_[1] = 20 + r(5);
            } else {
                if (one_in(4)) snd_play(w, snd::caw);
                walk_to(toward(*t) + pm(45), 20 + r(10));
                aim(*t);
                if (one_in(5)) lift_neighbours(w, *this, *t, -1, 120);
            }
        } else {
            back_off(*t);
        }
        face(*t);
        return;
    }
    // A hurt raven out of sight tries to take off in 2/3 x 1/2, a third of its decisions; an
    // unhurt one in 2/3 x 1/50 x 1/2, one in 150.
    if (one_in(3)) {
        wander_aimed(20 + r(10));
    } else if ((hp < max_hp || one_in(50)) && one_in(2)) {
        // Saved first, because the lift may change this very instance.
        const double mx = x, my = y;
        scrRavenLift(*this);
        // Once aloft it is no raven, so the furthest is another one.
        if (Raven* far = w.furthest<Raven>(mx, my)) scrRavenLift(*far);
    }
}

void Raven::user(int n) {
    if (n != 0) return;
    motion_step(0.8, 3.5);
    // Falls by half a point a step, so the 30 from create() bars take-off for 60 steps.
    if (nofly > 0) nofly -= 0.5;
}

void Raven::destroy() {
    World& w = world();
    scrDrop(*this, 20, 0);
    enemy::destroy();
    const double feather = sprite_named(w, "sprRavenFeather");
    for (double n = 6 + w.rand.irandom(4); n > 0; --n)
        if (Instance* f = spawn<Feather>(w, x, y)) f->sprite_index = feather;
}

void Raven::draw() {
    // Angles from 0 to 180 point up the screen, so the gun goes behind the body; for the others it
    // is drawn over it.
    if (gunangle <= 180) gun_at(*this, *this, 0);
    draw_body();
    if (gunangle > 180) gun_at(*this, *this, 0);
}

// ---------------------------------------------------------------- aloft

void RavenFly::step() {
    World& w = world();
    const double lift = sprite_named(w, "sprRavenLift"), fly = sprite_named(w, "sprRavenFly"),
                 landing = sprite_named(w, "sprRavenLand");
    // draw() adds z to y, so height is negative: 3 up each step of the lift, 3 down each step of
    // the landing.
    if (sprite_index == lift) z -= 3;
    else if (sprite_index == landing) z += 3;
    if (sprite_index != lift && sprite_index != fly && sprite_index != landing) sprite_index = fly;
    if (sprite_index == fly) {
        speed = 0;
        const double d = point_direction(x, y, targetx, targety);
        // Moves the position directly by 6 a step, the pace animationEnd() assumes when it times
        // the landing.
        x += lengthdir_x(6, d);
        y += lengthdir_y(6, d);
    }
    // Topped up each step against draw(), which takes 1 off, so it runs out only after 300 draws
    // without a step.
    lifespan = 300;
}

void RavenFly::animationEnd() {
    World& w = world();
    if (sprite_index == sprite_named(w, "sprRavenLift")) {
        sprite_index = sprite_named(w, "sprRavenFly");
        // Flight time at 6 a step: a spot 180 away gives 30 frames. The floor of 1 keeps the alarm
        // from being set to 0.
        alarm_[0] = std::max(1.0, point_distance(x, y, targetx, targety) / 6);
    } else if (sprite_index == sprite_named(w, "sprRavenLand")) {
        land();
    }
}

void RavenFly::alarm(int n) {
    if (n != 0) return; // alarms 1 and 2 run out doing nothing aloft
    image_index = 0;
    sprite_index = sprite_named(world(), "sprRavenLand");
}

void RavenFly::land() {
    World& w = world();
    dust_puffs(*this);
    const Player* t = w.nearest<Player>(x, y);
    target = t ? t->id : noone;
    // Not yet a Raven itself, so it is not among those asked; ravens within 32 of the landing are
    // left alone.
    if (t) lift_neighbours(w, *this, *t, 32, 120);
    // Clears any height left over when the lift and the landing last a different number of steps.
    z = 0;
    alarm_[1] = 20 + w.rand.random(10);
    alarm_[2] = -1; // a burst cut by the take-off is lost
    if (strictly_in_view(*this)) snd_play(w, snd::land);
    const EnemyFields kept = *this;
    const RavenFields kept_raven = *this;
    const double mask = ground_mask;
    Raven* r = change_kind<Raven>(*this);
    if (!r) return;
    static_cast<EnemyFields&>(*r) = kept;
    static_cast<RavenFields&>(*r) = kept_raven;
    r->mask_index = mask;
}

void RavenFly::draw() {
    World& w = world();
    if (Renderer* rd = w.renderer) {
        if (gunangle <= 180) gun_at(*this, *this, z + 2);
        if (sprite_index >= 0)
            rd->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y + z, right, 1, 0, c_white,
                                image_alpha);
        if (gunangle > 180) gun_at(*this, *this, z + 2);
    }
    lifespan -= 1;
    if (lifespan <= 0) instance_destroy(false);
}

} // namespace hvx
