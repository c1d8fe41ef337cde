/*
 * Runs one shared rocket life with per-kind numbers taken from look(). make() dresses the rocket
 * and sets the arming alarm, the alarm sets active, and from then on step() calls fly() each frame
 * for smoke and thrust. A wall, a blast or a target of another side leads to instance_destroy(),
 * and the kind's destroy() stops the sound and creates the explosions. The nuke replaces fly() to
 * follow its firer's aim.
 */
#include "projectiles/rockets.h"

#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/effects.h"

namespace hvx {

// RocketShot is not registered itself, so each kind needs its own block binding the same three
// handlers.
HVX_REGISTER(Rocket)
HVX_FIELDS(Rocket, t) {
    rocket_fields(t);
}
HVX_COLLISION(Rocket, hitme, on_hitme)
HVX_COLLISION(Rocket, Wall, on_wall)
HVX_COLLISION(Rocket, Explosion, on_blast)
HVX_REGISTER(ROVURocket)
HVX_FIELDS(ROVURocket, t) {
    rocket_fields(t);
}
HVX_COLLISION(ROVURocket, hitme, on_hitme)
HVX_COLLISION(ROVURocket, Wall, on_wall)
HVX_COLLISION(ROVURocket, Explosion, on_blast)
HVX_REGISTER(JockRocket)
HVX_FIELDS(JockRocket, t) {
    rocket_fields(t);
}
HVX_COLLISION(JockRocket, hitme, on_hitme)
HVX_COLLISION(JockRocket, Wall, on_wall)
HVX_COLLISION(JockRocket, Explosion, on_blast)
HVX_REGISTER(Nuke)
HVX_FIELDS(Nuke, t) {
    rocket_fields(t);
}
HVX_COLLISION(Nuke, hitme, on_hitme)
HVX_COLLISION(Nuke, Wall, on_wall)
HVX_COLLISION(Nuke, Explosion, on_blast)

namespace {
constexpr int kArm = 1;
constexpr SoundId kSndRocket = 186, kSndPoliceRocket = 5;

// `n` blasts of kind T `r` px from (x, y), evenly spaced from a random angle.
template <class T> void ring(projectile& r, int n, double dist, TeamId team, double hit_id, bool own_team) {
    World& w = r.world();
    // One random start angle serves the whole ring: with n = 3 and a = 50 the blasts sit at 50,
    // 170 and 290 degrees.
    const double a = w.rand.random(360);
    for (int i = 0; i < n; ++i) {
        const double d = a + 360.0 / n * i;
        auto* b = w.create<T>(r.x + lengthdir_x(dist, d), r.y + lengthdir_y(dist, d));
        // Otherwise the blast keeps the team and killer sprite its own creation gave it.
        if (own_team) {
            b->team = team;
            b->hit_id = hit_id;
        }
    }
}
} // namespace

void RocketShot::make() {
    World& w = world();
    projectile::create();
    // look() is virtual, so this has to run from create() and not from a constructor, where the
    // kind's override is out of reach.
    const Look& l = look();
    sprite_index = sprite_of(w, l.sprite);
    alarm_[kArm] = l.arm_at;
    active = 0;
    typ = projectile_kind::destroyed;
    snd = l.snd;
    if (l.looped) snd_loop(w, snd);
    else snd_play(w, snd);
    image_speed = 0.4;
}

void RocketShot::alarm(int n) {
    if (n != kArm) return;
    active = 1;
    view_shake(world(), 2);
}

void RocketShot::step() {
    if (active == 1) fly();
}

void RocketShot::fly() {
    World& w = world();
    w.create<Smoke>(x, y);
    const Look& l = look();
    // The test comes before the gain, so speed can pass top by less than one accel: for Rocket, 11
    // + 2 gives 13.
    if (speed < l.top) speed += l.accel;
}

void RocketShot::on_hitme(hitme& t) {
    const Look& l = look();
    // mark_last_hit does its own side and inframes tests, so it can run ahead of the ones below.
    if (l.marks_first) mark_last_hit(t);
    if (l.passes_players && player_passes(t)) return;
    // Only the side is tested, so a target with no health left still ends the rocket.
    if (!other_side(t)) return;
    instance_destroy();
    hurt(t, l.damage);
    push_plain(t, 10);
}

void RocketShot::draw() {
    Renderer* r = world().renderer;
    // The flame is drawn first so that it lies beneath the rocket.
    if (r && active == 1) {
        const double fl = sprite_of(world(), look().exhaust);
        if (fl >= 0)
            r->draw_sprite_ext(static_cast<int>(fl), image_index, x, y, image_xscale, image_yscale, image_angle,
                               c_white, 1);
    }
    draw_self();
}

// ---- The four rockets.

const RocketShot::Look& Rocket::look() const {
    static constexpr Look l{"sprRocket", "sprRocketFlame", 5, kSndRocket, false, 2, 12, 20, true, false};
    return l;
}
const RocketShot::Look& ROVURocket::look() const {
    static constexpr Look l{"sprROVURocket", "sprRocketFlame", 5, kSndPoliceRocket, true, 1, 12, 4, true, false};
    return l;
}
const RocketShot::Look& JockRocket::look() const {
    static constexpr Look l{"sprJockRocket", "sprRocketFlame", 5, kSndRocket, false, 0.3, 5, 4, false, true};
    return l;
}
const RocketShot::Look& Nuke::look() const {
    // accel and top stay 0 because Nuke::fly() handles speed itself and does not read them.
    static constexpr Look l{"sprNuke", "sprNukeFlame", 8, kSndRocket, false, 0, 0, 50, false, false};
    return l;
}

void Rocket::destroy() {
    World& w = world();
    snd_stop(w, snd);
    snd_play_hit_big(*this, snd_id::blast_projectile, 0.2);
    w.create<Explosion>(x, y);
    ring<SmallExplosion>(*this, 3, 16, team, hit_id, true);
}

void ROVURocket::destroy() {
    World& w = world();
    snd_stop(w, snd);
    snd_play_hit_big(*this, snd_id::blast_projectile, 0.2);
    // The blast sits 12 px ahead on the flight path and is given the killer sprite but not the
    // team.
    w.create<PopoExplosion>(x + lengthdir_x(12, direction), y + lengthdir_y(12, direction))->hit_id = hit_id;
}

void JockRocket::destroy() {
    World& w = world();
    snd_stop(w, snd);
    snd_play_hit_big(*this, snd_id::blast_projectile, 0.2);
    ring<Explosion>(*this, 2, 12, team, hit_id, false);
}

void Nuke::step() {
    RocketShot::step();
    // Set after flying, so the sprite shows this frame's new heading.
    image_angle = direction;
}

void Nuke::fly() {
    World& w = world();
    w.create<Smoke>(x, y)->depth = depth + 1;
    // The cap comes before the two pushes, so a nuke at full speed along the aim ends the frame at
    // 5 + 0.5 + 0.5 = 6. If the creator is gone or is not a Player, only the second push acts and
    // the heading holds.
    if (speed > 5) speed = 5;
    if (const Player* c = w.find_as<Player>(creator)) motion_add(c->gunangle, 0.5);
    motion_add(direction, 0.5);
    view_shake_at_least(w, 3);
}

void Nuke::destroy() {
    World& w = world();
    snd_stop(w, snd);
    snd_play_hit_big(*this, snd_id::blast_big, 0.2);
    ring<Explosion>(*this, 8, 12, team, hit_id, false);
}

} // namespace hvx
