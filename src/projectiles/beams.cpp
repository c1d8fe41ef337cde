/*
 * Runs the beams and the charge that fires them. A beam gets its look and starting thickness from
 * make(), then trace() carries its position out to the far end and stretches the body back to
 * where it was fired. An alarm repeats the trace while step() thins the beam away, and contact
 * hurts along the whole body. A new beam needs its image_angle before the first trace(), the order
 * LaserCannon::alarm() keeps.
 */
#include "projectiles/beams.h"

#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/effects.h"

namespace hvx {

HVX_REGISTER(Laser)
HVX_FIELDS(Laser, t) {
    beam_fields(t);
}
HVX_COLLISION(Laser, hitme, on_hitme)
HVX_REGISTER(EnemyLaser)
HVX_FIELDS(EnemyLaser, t) {
    beam_fields(t);
}
HVX_COLLISION(EnemyLaser, hitme, on_hitme)
HVX_REGISTER(LaserCannon)
HVX_FIELDS(LaserCannon, t) {
    t.whole("ammo", &LaserCannon::ammo, 0, kAnyNumber).number("time", &LaserCannon::time, 0, kAnyNumber);
}
HVX_COLLISION(LaserCannon, hitme, on_hitme)

namespace {
constexpr int kTrace = 0;
constexpr double kStep = 2, kFreeSteps = 16, kMostSteps = 161;
constexpr SoundId kSndCannonBrain = 56, kSndCannon = 28;
} // namespace

// ---- The beams.

const BeamShot::Look& Laser::look() const {
    static constexpr Look l{"sprLaserStart", "sprLaserEnd", 1.2, 1.6, 2};
    return l;
}
const BeamShot::Look& EnemyLaser::look() const {
    static constexpr Look l{"sprEnemyLaserStart", "sprEnemyLaserEnd", 1.25, 0, 1};
    return l;
}

void BeamShot::make() {
    World& w = world();
    projectile::create();
    const Look& l = look();
    typ = projectile_kind::untouched;
    sprite_index = sprite_of(w, "sprLaser");
    image_speed = 0;
    // A thickness_brain of 0 fails the first test, so the enemy beam keeps its 1.25 whatever
    // mutations the run has.
    const bool brain = l.thickness_brain > 0 && w.exists<Player>() && run_has_skill(w, mutation::laser_brain);
    image_yscale = brain ? l.thickness_brain : l.thickness;
    img = 0;
}

// One trace covers at most 161 steps of 2 px, or 322 px, and a later one goes on from the end the
// last one left. Bodies count from step 17, 34 px out.
void BeamShot::trace() {
    World& w = world();
    const TypeInfo& walls = Wall::static_type();
    const TypeInfo& bodies = hitme::static_type();
    const double dx = lengthdir_x(kStep, image_angle), dy = lengthdir_y(kStep, image_angle);
    // The body as it is now, its far end at each new point.
    double nx = x, ny = y;
    for (int steps = 1;; ++steps) {
        nx += dx;
        ny += dy;
        if (w.place_meeting(*this, nx, ny, walls)) break;
        if (steps > kFreeSteps && w.place_meeting(*this, nx, ny, bodies)) break;
        if (steps >= kMostSteps) break;
    }
    x = nx;
    y = ny;
    alarm_[kTrace] = 2;
    // The scale counts 2 px steps from the firing point to the new end, so a beam 100 px long gets
    // 50. It reads x and y and must follow their update.
    image_xscale = point_distance(xstart, ystart, x, y) / kStep;
    w.grid_update(*this);
    w.create<Smoke>(x, y);
}

void BeamShot::alarm(int n) {
    if (n == kTrace && exists()) trace();
}

// Thickness sets the lifetime: 1.2 ends on the fifth step and 1.6 on the seventh. 1.25 lands on
// exactly 0 at the fifth, which is not below 0, so it ends on the sixth.
void BeamShot::step() {
    image_yscale -= 0.25;
    if (image_yscale < 0) instance_destroy();
    img += 0.5;
}

void BeamShot::on_hitme(hitme& t) {
    // Comes before the tests, so a target the beam then spares still goes through the marking.
    mark_last_hit(t);
    if (player_passes(t) || !may_hurt(t)) return;
    hurt(t, look().damage);
    t.motion_add(image_angle, 4);
    hurt_sound(t);
    world().create<Smoke>(x, y);
}

void BeamShot::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    draw_self();
    const Look& l = look();
    for (const auto& [name, px, py] : {std::tuple{l.start, xstart, ystart}, std::tuple{l.end, x, y}}) {
        const double s = sprite_of(w, name);
        if (s >= 0) r->draw_sprite_ext(static_cast<int>(s), img, px, py, 1, 1, image_angle, c_white, 1);
    }
}

// ---- LaserCannon.

void LaserCannon::create() {
    projectile::create();
    sprite_index = sprite_of(world(), "sprLaserCannonCharge");
    typ = projectile_kind::untouched;
    image_speed = 0;
    image_xscale = image_yscale = 0.2;
}

void LaserCannon::step() {
    const Player* c = world().find_as<Player>(creator);
    if (!c) return;
    x = c->x + lengthdir_x(16, c->gunangle);
    y = c->y + lengthdir_y(16, c->gunangle);
    image_xscale += 0.02;
    image_yscale += 0.02;
}

// Fires one beam and re-arms itself with `time`. With ammo 1 the count drops to 0 first, the beam
// still goes out, and the charge ends after it.
void LaserCannon::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    ammo -= 1;
    alarm_[0] = time;
    image_xscale /= 2;
    image_yscale /= 2;
    Player* c = w.find_as<Player>(creator);
    if (!c) {
        instance_destroy();
        return;
    }
    // Placed again from the present gunangle, so the beam starts in line with the aim even if it
    // turned since the last step().
    x = c->x + lengthdir_x(16, c->gunangle);
    y = c->y + lengthdir_y(16, c->gunangle);
    snd_play(w, run_has_skill(w, mutation::laser_brain) ? kSndCannonBrain : kSndCannon);
    auto* l = w.create<Laser>(x, y);
    l->image_angle = c->gunangle;
    l->team = team;
    l->creator = creator;
    // Needs the image_angle set above; otherwise the beam would run along the angle it was created
    // with.
    l->trace();
    view_push(w, c->gunangle + 180, 3);
    view_shake(w, 2);
    c->wkick = 5;
    if (ammo <= 0) instance_destroy();
}

void LaserCannon::on_hitme(hitme& t) {
    if (!other_side(t) || t.inframes > 0) return;
    hurt_sound(t);
    hurt(t, 2);
    // Keeps the 2 damage from landing every frame while a target stays inside the charge.
    t.inframes = 5;
    push_radial(t, 3);
    view_shake(world(), 2);
}

} // namespace hvx
