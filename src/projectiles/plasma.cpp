/*
 * Plasma balls share one course, with each type's numbers in the table its rules() returns. They
 * keep the speed they were given until the launch animation ends, when animationEnd sets their
 * flying speed; hits and wall contacts shrink them through resize, and step destroys a ball whose
 * size has reached its limit. Destroy then passes the shot on: a PlasmaHuge splits into PlasmaBig,
 * those into PlasmaBall, and the small balls leave a PlasmaImpact. A Devastator works apart from
 * this, without a size, strewing impacts as it flies and when it ends.
 */
#include "projectiles/plasma.h"

#include "bosses/bosses.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(PlasmaBall)
HVX_COLLISION(PlasmaBall, hitme, on_hitme)
HVX_COLLISION(PlasmaBall, Wall, on_wall)
HVX_REGISTER(PopoPlasma)
HVX_COLLISION(PopoPlasma, hitme, on_hitme)
HVX_COLLISION(PopoPlasma, Wall, on_wall)
HVX_REGISTER(PlasmaBig)
HVX_COLLISION(PlasmaBig, hitme, on_hitme)
HVX_COLLISION(PlasmaBig, Wall, on_wall)
HVX_REGISTER(PlasmaHuge)
HVX_COLLISION(PlasmaHuge, hitme, on_hitme)
HVX_COLLISION(PlasmaHuge, Wall, on_wall)
HVX_REGISTER(PlasmaImpact)
HVX_FIELDS(PlasmaImpact, t) {
    blast_fields(t);
}
HVX_COLLISION(PlasmaImpact, hitme, on_hitme)
HVX_REGISTER(Devastator)
HVX_COLLISION(Devastator, hitme, on_hitme)
HVX_COLLISION(Devastator, Wall, on_wall)

namespace {
constexpr SoundId kSndHitWall = 161, kSndBallBurst = 241, kSndBigBurst = 240, kSndBigBurstBrain = 246;
constexpr SoundId kSndDevastator = 863;
constexpr int kLife = 0, kSlow = 1;
constexpr double kCap = 16;

// A Devastator's or impact ring's impact at (x, y), of the player side.
PlasmaImpact* impact_at(World& w, double x, double y) { return w.create<PlasmaImpact>(x, y); }
} // namespace

// ---- What the balls share.

void PlasmaShot::resize(double by) {
    // Plain subtraction would drift: 1.0 less 0.2 three times comes to slightly more than 0.4 in
    // binary, and step's test against a limit of 0.4 would miss it. Rounding to tenths gives the
    // same double as the literal.
    image_xscale = round_even((image_xscale + by) * 10) / 10;
    image_yscale = image_xscale;
}

void PlasmaShot::make() {
    World& w = world();
    projectile::create();
    const Rules& r = rules();
    sprite_index = sprite_of(w, r.sprite);
    typ = r.typ;
    dmg = r.dmg;
    image_xscale = image_yscale = 1;
    if (r.brain_grows && w.exists<Player>() && run_has_skill(w, mutation::laser_brain)) resize(0.2);
    image_speed = 0.5;
}

void PlasmaShot::animationEnd() {
    // The launch is over: it holds its flying frame and speeds up.
    frame_hold();
    speed = rules().launch_speed;
}

void PlasmaShot::step() {
    World& w = world();
    const Rules& r = rules();
    image_yscale = image_xscale;
    if (size() <= r.dies_at) {
        instance_destroy();
        return;
    }
    const double trail = r.trail_sprite ? sprite_of(w, r.trail_sprite) : -1;
    for (int i = 0; i < r.trails; ++i) {
        if (!chance_in(w, r.trail_odds)) continue;
        const double s = r.trail_spread;
        auto* t = w.create<PlasmaTrail>(x + w.rand.random_range(-s, s), y + w.rand.random_range(-s, s));
        if (trail >= 0) t->sprite_index = trail;
    }
}

void PlasmaShot::on_wall(Wall&) {
    // The step back below undoes the frame's movement, so a ball pressed to a wall loses 0.1 at
    // each contact: a PlasmaBall goes from 1.0 to its limit of 0.5 in five.
    resize(-0.1);
    if (rules().wall_dust) {
        world().create<Dust>(x, y);
        snd_play_hit(*this, kSndHitWall, 0.2);
    }
    // It presses against the wall, shrinking, until it bursts.
    x -= hspeed;
    y -= vspeed;
}

void PlasmaShot::on_hitme(hitme& t) {
    const Rules& r = rules();
    if (r.marks_first) mark_last_hit(t);
    if (r.marks_everyone) t.last_hit = hit_id;
    if (!may_hurt(t)) return;
    const double raw = dmg * size();
    // A PlasmaBall at 0.8 does 4 x 0.8 = 3.2, so 3; a PlasmaHuge at 0.9 does 22.5, so 22. The tiny
    // addition before floor keeps a product that lands a hair under a whole number from losing a
    // point.
    const double amount = r.rounding == Rounding::down ? std::floor(raw + 1e-9) : round_even(raw);
    if (r.needs_clear_target) {
        if (t.inframes <= 0) {
            hurt(t, amount);
            t.inframes = 5;
            push_plain(t, 1);
        }
    } else {
        hurt(t, amount);
        push_clamped(t, 1, kCap);
    }
    // In the usual case a kill costs no size, so the ball goes on undiminished. With
    // needs_clear_target each contact that gets this far costs size, even one the target's
    // inframes kept from hurting.
    if (t.hp > 0 || r.needs_clear_target) resize(-r.shrink_hit);
    if (t.hp > 0) {
        // It keeps pressing on a target that lives.
        x -= hspeed;
        y -= vspeed;
    }
    hurt_sound(t);
}

template <class T> void PlasmaShot::split(int n, double statue_reach) {
    World& w = world();
    const double a = w.rand.random(360);
    for (int i = 0; i < n; ++i) {
        const double d = a + 360.0 / n * i;
        auto* c = w.create<T>(xprevious, yprevious);
        // The push of 2 gives the child its heading and a slow drift; its own animationEnd later
        // raises the speed to its launch value.
        c->motion_add(d, 2);
        c->image_angle = c->direction;
        c->team = team;
    }
    w.create<PortalClear>(x, y);
    if (w.exists<Nothing>())
        w.with<HalvoraxStatue>([&](HalvoraxStatue& s) {
            if (point_distance(x, y, s.x, s.y) <= statue_reach) s.instance_destroy(false);
        });
}

// clang-format off
const PlasmaShot::Rules& PlasmaBall::rules() const {
    // The values stand in the order of Rules' members, and some neighbours share a type, so a
    // swapped pair could still compile. This ball lasts three hits on living targets, from 1.0 to
    // 0.4, and four when LASER BRAIN starts it at 1.2.
    static constexpr Rules r{"sprPlasmaBall", projectile_kind::destroyed, 4, true, 7, 0.5, Rounding::nearest, 0.2,
                             false, false, false, true, 1, 2, 8, nullptr};
    return r;
}
const PlasmaShot::Rules& PopoPlasma::rules() const {
    static constexpr Rules r{"sprPopoPlasma", projectile_kind::destroyed, 8, false, 7, 0.7, Rounding::nearest, 0.1,
                             true, false, true, true, 1, 2, 8, "sprPopoPlasmaTrail"};
    return r;
}
const PlasmaShot::Rules& PlasmaBig::rules() const {
    static constexpr Rules r{"sprPlasmaBig", projectile_kind::deflected, 15, true, 6, 0.4, Rounding::nearest, 0.2,
                             false, false, false, false, 1, 1, 12, nullptr};
    return r;
}
const PlasmaShot::Rules& PlasmaHuge::rules() const {
    static constexpr Rules r{"sprPlasmaHuge", projectile_kind::deflected, 25, true, 6, 0.5, Rounding::down, 0.1,
                             false, true, false, false, 2, 1, 16, nullptr};
    return r;
}
// clang-format on

void PlasmaBall::destroy() {
    snd_play_hit(*this, kSndBallBurst, 0.2);
    impact_at(world(), x, y)->hit_id = hit_id;
}

void PopoPlasma::destroy() {
    World& w = world();
    snd_play(w, kSndBallBurst);
    // PlasmaImpact::create has just put the impact on the players' side with hit_id -1, so both
    // are overwritten after creation.
    auto* p = impact_at(w, x, y);
    p->team = team;
    p->hit_id = hit_id;
    p->sprite_index = sprite_of(w, "sprPopoPlasmaImpact");
}

void PlasmaBig::destroy() {
    World& w = world();
    snd_play_hit(*this, run_has_skill(w, mutation::laser_brain) ? kSndBigBurstBrain : kSndBigBurst, 0.2);
    split<PlasmaBall>(10, 32);
}

void PlasmaHuge::destroy() {
    World& w = world();
    snd_play_hit_big(*this, run_has_skill(w, mutation::laser_brain) ? kSndBigBurstBrain : kSndBigBurst, 0.2);
    split<PlasmaBig>(4, 48);
}

// ---- PlasmaImpact.

void PlasmaImpact::create() {
    World& w = world();
    sprite_index = sprite_of(w, "sprPlasmaImpact");
    hit_id = -1;
    image_speed = 0.4;
    view_shake(w, 4);
    team = team::players;
    puffs<Smoke>(3, 0, 2);
}

void PlasmaImpact::on_hitme(hitme& t) {
    mark_last_hit(t, team, hit_id);
    // The inframes set below hold off other impacts too, so rings overlapping in one frame do 10
    // once, not once each.
    if (t.team == team || t.inframes > 0) return;
    snd_play_hit(*this, t.snd_hurt, 0.2);
    t.inframes = 5;
    projectile::hurt(t, 10);
    push_from(t, x, y, 2);
    view_shake(world(), 2);
}

// ---- Devastator.

void Devastator::create() {
    World& w = world();
    projectile::create();
    sprite_index = sprite_of(w, "sprDevastatorShot");
    typ = projectile_kind::destroyed;
    // A speed set by the creator arrives only after create returns, so the slowing to 0.6 of it
    // waits for an alarm.
    if (w.exists<Player>() && run_has_skill(w, mutation::laser_brain)) alarm_[kSlow] = 1;
    alarm_[kLife] = 180;
    w.create<PortalClear>(x, y);
}

void Devastator::alarm(int n) {
    if (n == kSlow) speed *= 0.6;
    else if (n == kLife) instance_destroy();
}

void Devastator::step() {
    World& w = world();
    impact_at(w, x + w.rand.random_range(-16, 16), y + w.rand.random_range(-16, 16));
    x += w.rand.random_range(-1, 1);
    y += w.rand.random_range(-1, 1);
}

void Devastator::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    if (t.is<Player>()) t.last_hit = hit_id;
    hurt(t, 8);
    // A hit doesn't end this shot. The push follows image_angle, which nothing in this class sets,
    // so whoever fires it has to turn the image along its flight.
    t.motion_add(image_angle, 4);
    if (t.speed > kCap) t.speed = kCap;
    hurt_sound(t);
    world().create<Smoke>(x, y);
}

void Devastator::on_wall(Wall&) {
    instance_destroy();
    world().create<PortalClear>(x, y);
}

void Devastator::destroy() {
    World& w = world();
    snd_play_hit_big(*this, kSndDevastator, 0.3);
    w.create<PortalClear>(x, y);
    for (int i = 0; i < 4; ++i) impact_at(w, x + w.rand.random_range(-24, 24), y + w.rand.random_range(-24, 24));
}

} // namespace hvx
