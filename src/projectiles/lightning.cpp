/*
 * Lightning chains for both sides and the slow ball that sheds them. fire_chain creates the first
 * segment, fills in its fields and sounds its lay alarm; each lay() then picks a heading, places
 * its segment and returns the next, until ammo runs out and a LightningHit marks the tip. The
 * whole chain thus appears within one call. In the oasis area a segment discharges across the view
 * during its creation and removes itself, so code that creates segments must check exists() before
 * using them.
 */
#include "projectiles/lightning.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "enemies/enemy.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(Lightning)
HVX_FIELDS(Lightning, t) {
    lightning_fields(t);
}
HVX_COLLISION(Lightning, hitme, on_hitme)
HVX_REGISTER(EnemyLightning)
HVX_FIELDS(EnemyLightning, t) {
    lightning_fields(t);
}
HVX_COLLISION(EnemyLightning, hitme, on_hitme)
HVX_REGISTER(LightningBall)
HVX_FIELDS(LightningBall, t) {
    t.asset("snd", &LightningBall::snd);
}
HVX_COLLISION(LightningBall, hitme, on_hitme)
HVX_COLLISION(LightningBall, Wall, on_wall)

namespace {
// Both are alarm 0 but belong to different types: kLay to the chain segments, kLife to the ball.
constexpr int kLay = 0, kLife = 0;
constexpr SoundId kSndZap = 972, kSndBall = 871, kSndBallBurst = 868, kSndHitWall = 161;
constexpr double kCap = 16, kLookAhead = 80, kReach = 120;

// game_cont takes a mutable World; the cast lets const callers use it, and the result is const
// again.
const GameCont* run(const World& w) { return game_cont(const_cast<World&>(w)); }

bool in_area(const World& w, AreaId a) {
    const GameCont* gc = run(w);
    return gc && gc->area == a;
}

// The view as the camera last set it.
Box view_box(World& w) {
    if (const UberCont* uc = uber(w)) {
        const LoadGlobals& g = game(w).load;
        return {uc->view_xview_val, uc->view_yview_val, uc->view_xview_val + g.view_width_val,
                uc->view_yview_val + g.view_height_val};
    }
    return {w.view_x, w.view_y, w.view_x + w.view_w, w.view_y + w.view_h};
}

} // namespace

// ---- What the chains share.

void LightningShot::make(double brain_speed) {
    // No base creation.
    World& w = world();
    hit_id = -1;
    creator = noone;
    typ = projectile_kind::untouched;
    sprite_index = sprite_of(w, "sprLightning");
    // A lower speed makes the animation last longer: 0.3 instead of 0.4 stretches it by a third. A
    // brain_speed of 0 opts out of the skill.
    image_speed = brain_speed > 0 && run_has_skill(w, mutation::laser_brain) ? brain_speed : 0.4;
}

void LightningShot::discharge(bool spares_hurt) {
    World& w = world();
    const Box v = view_box(w);
    w.with<hitme>([&](hitme& t) {
        // Reaches whatever stands strictly inside the view, with no check of teams.
        if (!(t.x > v.left && t.x < v.right && t.y > v.top && t.y < v.bottom)) return;
        if (spares_hurt ? shows_own_hurt(t) : t.inframes > 0) return;
        snd_play(w, t.snd_hurt);
        hurt(t, 2);
        if (spares_hurt) view_shake(w, 1);
        else t.inframes = 5;
    });
    // Set for all Players, including those outside the view or spared by the check above.
    w.with<Player>([](Player& p) { p.last_hit = kSprWaterLightning; });
    w.create<Smoke>(x, y);
    // The false skips the destroy event. As this runs inside create(), the creator gets back an
    // instance that no longer exists.
    instance_destroy(false);
}

void LightningShot::alarm(int n) {
    // Segments lay the rest of the chain in turn, in this frame.
    if (n != kLay || !exists()) return;
    // A loop rather than segments calling each other, so a long chain does not deepen the call
    // stack.
    for (LightningShot* s = this; s;) s = s->lay();
}

template <class Foe> double LightningShot::bend() {
    World& w = world();
    const double sx = xstart, sy = ystart;
    const Instance* foe = nullptr;
    if (w.exists<Foe>()) {
        // Nearest to a point 80 px ahead, not to the segment itself, which favours foes in front
        // over those behind.
        foe = w.nearest<Foe>(sx + lengthdir_x(kLookAhead, direction), sy + lengthdir_y(kLookAhead, direction));
        dir = foe ? foe->id : noone;
    }
    double hx = 0, hy = 0;
    const double a = image_angle + w.rand.random_range(-15, 15);
    hx += lengthdir_x(4, a);
    hy += lengthdir_y(4, a);
    // A vector of length 4 along the jittered heading plus one of length 1 towards a foe within
    // 120 px. The chain therefore leans rather than snaps: heading 0 with a foe at 90 gives about
    // 14 degrees.
    if (foe && point_distance(sx, sy, foe->x, foe->y) < kReach) {
        const double to = point_direction(sx, sy, foe->x, foe->y);
        hx += lengthdir_x(1, to);
        hy += lengthdir_y(1, to);
    }
    // The segment has no motion of its own, only the direction.
    speed = 0;
    direction = point_direction(0, 0, hx, hy);
    return direction;
}

LightningShot* LightningShot::finish(const TypeInfo& kind, bool more) {
    World& w = world();
    image_angle = direction;
    // Negative, so the sprite stretches from the end point back to the start; a 10 px segment gets
    // -5.
    image_xscale = -point_distance(xstart, ystart, x, y) / 2;
    w.grid_update(*this);
    ammo -= 1;
    if (more) {
        // ammo is already reduced, and the callers' conditions for more keep it above 0 here. The
        // next segment inherits the index, so the steps grow along the chain: 0.2 with 2 left, 0.4
        // with 1.
        image_index += 0.4 / ammo;
        return next_segment(kind);
    }
    // A quarter of the length back from the tip. A segment that was turned back has no length, so
    // its mark lies at its start.
    const double back = point_distance(xstart, ystart, x, y) / 4;
    w.create<LightningHit>(x - lengthdir_x(back, image_angle), y - lengthdir_y(back, image_angle));
    return nullptr;
}

LightningShot* LightningShot::next_segment(const TypeInfo& kind) {
    // Created at this segment's end, which becomes the xstart and ystart that the next lay()
    // measures from.
    auto* n = static_cast<LightningShot*>(world().create_instance(kind, x, y));
    if (!n->exists()) return nullptr;
    n->hit_id = hit_id;
    n->direction = direction;
    n->image_angle = direction;
    n->ammo = ammo;
    n->team = team;
    n->image_index = image_index;
    return n;
}

void LightningShot::draw() {
    Renderer* r = world().renderer;
    // The contact area is the whole thickness; it is drawn at half.
    image_yscale = world().rand.random_range(1, 2.5);
    if (r && sprite_index >= 0)
        r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, image_xscale, image_yscale / 2,
                           image_angle, colour_from(image_blend), image_alpha);
}

LightningShot* fire_chain(World& w, const TypeInfo& kind, double x, double y, double angle, double ammo, TeamId team,
                          double hit_id, InstId creator) {
    auto* l = static_cast<LightningShot*>(w.create_instance(kind, x, y));
    if (!l->exists()) return nullptr;
    l->image_angle = angle;
    l->team = team;
    l->hit_id = hit_id;
    l->creator = creator;
    l->ammo = ammo;
    // The fields above must be set first, because laying the chain copies team, hit_id and ammo
    // from segment to segment.
    l->alarm(kLay);
    // Hides the first segment alone; the others are instances of their own and stay visible.
    l->visible = false;
    return l;
}

// ---- Lightning.

void Lightning::create() {
    make(0.3);
    if (in_area(world(), area::oasis)) discharge(false);
}

LightningShot* Lightning::lay() {
    World& w = world();
    const double sx = xstart, sy = ystart;
    const double len = w.rand.random_range(8, 12);
    const double d = bend<enemy>();
    // In the seat boss's second arena the segments stand still.
    if (!(in_area(w, area::night) && w.exists<InvisiWall>())) {
        x = sx + lengthdir_x(len, d);
        y = sy + lengthdir_y(len, d);
        if (w.place_meeting(*this, x, y, Wall::static_type())) {
            // Blocked: the segment shrinks to nothing at its start and the next one sets off the
            // opposite way.
            x = sx;
            y = sy;
            direction = d + 180;
        }
    }
    // Whole ammo gives that many segments. The 0.5 drops a small remainder: 2.4 lays two here,
    // while EnemyLightning, comparing with 0, lays three.
    return finish(Lightning::static_type(), ammo - 1 > 0.5);
}

void Lightning::on_hitme(hitme& t) {
    if (!may_hurt(t) || t.inframes > 0) return;
    if (t.is<Player>()) t.last_hit = hit_id;
    snd_play_hit(*this, kSndZap, 0.2);
    hurt(t, 7);
    // Many segments can overlap one target; these inframes keep them from all hurting it at once.
    t.inframes = 5;
    t.motion_add(image_angle, 4);
    cap_speed(t);
    hurt_sound(t);
    world().create<Smoke>(x, y);
}

// ---- EnemyLightning.

void EnemyLightning::create() {
    make(0);
    if (in_area(world(), area::oasis)) discharge(true);
}

LightningShot* EnemyLightning::lay() {
    World& w = world();
    const double sx = xstart, sy = ystart;
    const double len = w.rand.random_range(8, 12);
    const double d = bend<Player>();
    // It never enters a wall; a segment laid over one turns back.
    w.move_contact_solid(*this, d, len);
    // Angle and length shape the contact area, so they are set before place_free tests it.
    // finish() works them out again from the final place.
    image_angle = d;
    image_xscale = -point_distance(sx, sy, x, y) / 2;
    if (!w.place_free(*this, x, y)) {
        x = sx;
        y = sy;
        direction = d + 180;
    }
    return finish(EnemyLightning::static_type(), ammo - 1 > 0);
}

void EnemyLightning::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    if (!shows_own_hurt(t)) {
        if (t.is<Player>()) t.last_hit = hit_id;
        snd_play_hit(*this, kSndZap, 0.2);
        hurt(t, 2);
        t.motion_add(image_angle, 4);
        cap_speed(t);
    }
    // Sound and smoke come with each permitted contact, even when the target still shows its hurt
    // and takes no damage.
    hurt_sound(t);
    world().create<Smoke>(x, y);
}

// ---- LightningBall.

void LightningBall::create() {
    World& w = world();
    projectile::create();
    sprite_index = sprite_of(w, "sprLightningBall");
    typ = projectile_kind::deflected;
    dmg = w.exists<Player>() && run_has_skill(w, mutation::laser_brain) ? 50 : 40;
    hit_id = -1;
    snd = kSndBall;
    // The loop runs until destroy() stops it, so removing a ball without its destroy event would
    // leave it playing.
    snd_loop(w, snd);
    alarm_[kLife] = 200;
    image_speed = 0.5;
    // Loses 0.025 a frame: a ball fired at 4 stops after 160 frames and ends in step(), while one
    // faster than 5 is still moving when the 200-frame alarm ends it.
    friction = 0.025;
}

void LightningBall::alarm(int n) {
    if (n == kLife) instance_destroy();
}

void LightningBall::step() {
    World& w = world();
    view_shake_at_least(w, 2);
    if (in_area(w, area::oasis) && speed > 0 && chance_in(w, 4)) w.create<Bubble>(x, y);
    x += w.rand.random_range(-1, 1);
    y += w.rand.random_range(-1, 1);
    if (chance_in(w, 4)) {
        const double a = w.rand.random(360);
        // Usually 5, with one chance in six each for 10 and 15, so 7.5 on average.
        const double n = 5 * w.rand.choose({1.0, 1.0, 1.0, 1.0, 2.0, 3.0});
        start_lightning(w, x, y, a, n, team, hit_id, creator);
        w.create<LightningSpawn>(x, y)->image_angle = a;
    }
    // Rest ends the ball, so it must be given speed before its first step.
    if (speed == 0) instance_destroy();
}

void LightningBall::on_wall(Wall&) {
    instance_destroy();
    world().create<Dust>(x, y);
    snd_play_hit(*this, kSndHitWall, 0.2);
}

void LightningBall::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    view_shake(world(), 6);
    // The burst goes off before the direct hit, and the ball's fields are still read after this
    // call.
    instance_destroy();
    if (t.is<Player>()) t.last_hit = hit_id;
    hurt(t, dmg);
    push_clamped(t, 32, kCap);
    hurt_sound(t);
    spark<BulletHit>();
}

void LightningBall::destroy() {
    World& w = world();
    // Stops the loop begun in create(), whichever way the ball ended.
    snd_stop(w, snd);
    snd_play_hit_big(*this, kSndBallBurst, 0.3);
    w.create<PortalClear>(x, y);
    for (int i = 0; i < 9; ++i) {
        // Each of the nine chains draws its own angle, so they may bunch up instead of forming an
        // even ring.
        const double a = w.rand.random(360);
        start_lightning(w, x, y, a, w.rand.random_range(10, 20), team, hit_id, creator);
        w.create<LightningSpawn>(x, y)->image_angle = a;
    }
}

} // namespace hvx
