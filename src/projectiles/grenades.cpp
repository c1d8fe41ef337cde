/*
 * Fused shots that slow down, bounce or cling, and do their bursting in destroy(). Creation arms a
 * fuse and a brake: the brake raises friction and in some types switches on what step() does,
 * while the fuse just destroys the shot. Hits, walls and blasts that end a grenade go through
 * instance_destroy() too, so each type states its burst once. A create() runs the shared creation
 * first and then overwrites what differs; PopoNade sets its own fields instead, and HyperGrenade
 * gives the two alarms other meanings.
 */
#include "projectiles/grenades.h"

#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "bosses/bosses.h"
#include "engine/gmath.h"
#include "player/hitme.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/flames.h"
#include "projectiles/recoil.h"
#include "projectiles/toxic_gas.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <string>

namespace hvx {

HVX_REGISTER(Grenade)
HVX_FIELDS(Grenade, t) {
    grenade_fields(t);
}
// The handlers are virtual, so the entry for Grenade calls the override of whichever subclass is
// in contact.
HVX_COLLISION(Grenade, hitme, on_hitme)
HVX_COLLISION(Grenade, Wall, on_wall)
HVX_COLLISION(Grenade, Explosion, on_blast)
HVX_REGISTER(UltraGrenade)
HVX_FIELDS(UltraGrenade, t) {
    t.flag("attract", &UltraGrenade::attract).number("raddrop", &UltraGrenade::raddrop, 0, kAnyNumber);
}
HVX_REGISTER(HeavyGrenade)
HVX_REGISTER(SmallGrenade)
HVX_REGISTER(BloodGrenade)
HVX_REGISTER(HyperGrenade)
HVX_REGISTER(ClusterNade)
HVX_REGISTER(PopoNade)
HVX_REGISTER(Flare)
HVX_REGISTER(ConfettiBall)
HVX_FIELDS(ConfettiBall, t) {
    t.whole("col", &ConfettiBall::col, 0, 0xFFFFFF);
}
HVX_REGISTER(ToxicGrenade)
HVX_FIELDS(ToxicGrenade, t) {
    grenade_fields(t);
}
// ToxicGrenade has projectile as its parent, not Grenade, so it needs its own field list and
// collisions.
HVX_COLLISION(ToxicGrenade, hitme, on_hitme)
HVX_COLLISION(ToxicGrenade, Wall, on_wall)
HVX_COLLISION(ToxicGrenade, Explosion, on_blast)

namespace {
// Alarm slots. kAnimate is used by ClusterNade alone; HyperGrenade reuses the first two for its
// trace and its end.
constexpr int kFuse = 0, kBrake = 1, kAnimate = 2;
constexpr SoundId kSndStick = 190, kSndBounce = 194, kSndUltraBrake = 53, kSndUltraPull = 684;
constexpr SoundId kSndBloodBurst1 = 165, kSndBloodBurst2 = 244, kSndCluster = 873;
constexpr SoundId kSndPopoBrake = 450, kSndPopoWarn = 748, kSndPopoEnd = 452;
constexpr SoundId kSndFlare = 477, kSndConfetti = 981;
constexpr double kCap = 16;


// Blasts of kind T on a ring of `r` px from a random angle, `n` of them.
template <class T> void blast_ring(projectile& g, int n, double r) {
    World& w = g.world();
    const double a = w.rand.random(360);
    for (int i = 0; i < n; ++i) {
        // Even spacing from one shared random angle: with n = 3 and a = 50 the blasts sit at 50,
        // 170 and 290 degrees.
        const double d = a + 360.0 / n * i;
        w.create<T>(g.x + lengthdir_x(r, d), g.y + lengthdir_y(r, d));
    }
}
} // namespace

// ---- What the family shares.

void GrenadeShot::base_create() {
    World& w = world();
    projectile::create();
    friction = 0.1;
    // The brake must come before the fuse, or the grenade bursts without having slowed. Types that
    // shorten the fuse keep to this: SmallGrenade's shortest is 10 frames against a brake at 6.
    alarm_[kBrake] = 6;
    alarm_[kFuse] = 60;
    flash_at = 10;
    // Picked once, so a grenade that rides a target keeps the same spot on it instead of
    // jittering.
    offx = w.rand.random_range(-1, 1);
    offy = w.rand.random_range(-1, 1);
    typ = projectile_kind::deflected;
    sticky = 0;
}

void GrenadeShot::alarm(int n) {
    // No burst here: destroy() makes it, so a fuse running out and an early end give the same
    // result.
    if (n == kFuse) instance_destroy();
    else if (n == kBrake) brake();
}

void GrenadeShot::brake() {
    World& w = world();
    friction = 0.4;
    for (int i = 0; i < 4; ++i) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
    if (sticky == 1) depth = -3;
}

bool GrenadeShot::passes(const hitme& t) { return player_passes(t); }

void GrenadeShot::ride(hitme& t) {
    // Contact repeats while it rides. The speed is zeroed just below, so the sound plays on the
    // first contact and the later ones only move the grenade along with its target.
    if (speed > 0) snd_play_hit(*this, kSndStick, 0.2);
    speed = 0;
    x = t.x + offx;
    y = t.y + offy;
}

void GrenadeShot::stick_to_wall() {
    World& w = world();
    snd_play_hit(*this, kSndStick, 0.2);
    if (speed > 0) w.create<Dust>(x, y);
    speed = 0;
    // Closes the last gap to the wall, up to 12 px. It relies on direction keeping its value after
    // speed was set to 0.
    w.move_contact_solid(*this, direction, 12);
}

void GrenadeShot::bounce_off(double keep, SoundId snd) {
    World& w = world();
    snd_play_hit(*this, snd, 0.2);
    w.move_bounce_solid(*this);
    // Scaled after the reflection: at keep = 0.6 a speed of 10 leaves the wall as 6.
    speed *= keep;
    w.create<Dust>(x, y);
}

void GrenadeShot::strike(hitme& t, double damage, double inframes, double push) {
    hurt_sound(t);
    hurt(t, damage);
    // Assigned, not added. Passing 0 leaves the target's present inframes alone, so such a hit
    // does not shield it from the next one.
    if (inframes > 0) t.inframes = inframes;
    push_plain(t, push);
}

void GrenadeShot::on_wall(Wall&) {
    if (sticky == 1) stick_to_wall();
    else bounce_off(0.6, kSndBounce);
}

void GrenadeShot::on_hitme(hitme& t) {
    // Comes before the checks, so a target that is then spared is marked as well.
    mark_last_hit(t);
    if (t.inframes > 0 || !other_side(t)) return;
    if (sticky == 1) {
        ride(t);
        return;
    }
    // The burst comes before the direct hit. strike() still uses this object afterwards, so
    // instance_destroy() must leave it readable.
    instance_destroy();
    strike(t, 15, 1, 10);
}

void GrenadeShot::draw() {
    Renderer* r = world().renderer;
    const double left = alarm_[kFuse];
    // An alarm that is off or spent has left <= 0 and never flashes, nor does a type with flash_at
    // 0.
    if (!r || !(flash_at > 0 && left > 0 && left <= flash_at)) {
        draw_self();
        return;
    }
    // The last frames of the fuse: a silhouette, white three frames in five.
    const long m = static_cast<long>(left) % 5;
    // With 10 frames left it is white at 10, black at 9 and 8, white from 7 to 5, black at 4 and
    // 3, white at 2 and 1.
    r->draw_set_fog(true, m <= 2 ? c_white : c_black);
    draw_self();
    // Fog is renderer state: left on, it would turn whatever is drawn next into a silhouette.
    r->draw_set_fog(false, c_black);
}

// ---- Grenade.

void Grenade::create() {
    base_create();
    sprite_index = sprite_of(world(), "sprGrenade");
}

void Grenade::destroy() {
    if (sticky == 1) {
        snd_play_hit_big(*this, snd_id::blast_projectile, 0.2);
        // The sticky burst is three blasts around the grenade, 16 px out, with none at its centre.
        blast_ring<Explosion>(*this, 3, 16);
        return;
    }
    snd_play_hit_big(*this, snd_id::blast, 0.2);
    world().create<Explosion>(x, y);
}

// ---- UltraGrenade.

void UltraGrenade::create() {
    Grenade::create();
    sprite_index = sprite_of(world(), "sprUltraGrenade");
    attract = 0;
    raddrop = 8;
}

void UltraGrenade::brake() {
    friction = 0.4;
    depth = -3;
    // Switches on the pull in step(); until the brake the grenade flies without affecting its
    // surroundings.
    attract = 1;
    snd_play_hit(*this, kSndUltraBrake, 0.2);
}

void UltraGrenade::step() {
    if (attract != 1) return;
    World& w = world();
    Box me;
    // Without a bounding box there is no area to search. The list taken from the box widened by 32
    // px is a coarse choice, since its corners reach about 45 px; the distance test then cuts it
    // to 32. The pull ignores teams and adds 2 towards the grenade in each step.
    if (!w.bbox(*this, me)) return;
    for (Instance* i : w.collision_rectangle_list(me.left - 32, me.top - 32, me.right + 32, me.bottom + 32,
                                                  hitme::static_type()))
        if (w.distance_to_object(*this, *i) <= 32) i->motion_add(point_direction(i->x, i->y, x, y), 2);
}

void UltraGrenade::on_hitme(hitme& t) {
    mark_last_hit(t);
    // At rest it hurts nobody and only pulls.
    if (speed <= 0 || !other_side(t) || passes(t)) return;
    if (t.inframes <= 0) strike(t, 40, 1, 16);
    // hp is read after the hit: a target left with 60 stops the grenade, one left with 30 lets it
    // fly on. A target with inframes takes no damage but can still stop it.
    if (t.hp > 40) instance_destroy();
}

void UltraGrenade::destroy() {
    World& w = world();
    snd_play_hit_big(*this, kSndUltraPull, 0.2);
    blast_ring<GreenExplosion>(*this, 3, 16);
    for (int i = 0; i < 8; ++i) fling_rad(*this, w.rand.random_range(3, 7));
}

// ---- HeavyGrenade.

void HeavyGrenade::create() {
    Grenade::create();
    sprite_index = sprite_of(world(), "sprHeavyGrenade");
}

void HeavyGrenade::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t) || passes(t)) return;
    // Inframes on a target that is not a Player withhold the direct hit, not the burst.
    instance_destroy();
    if (t.inframes <= 0) strike(t, 30, 1, 10);
}

void HeavyGrenade::destroy() {
    snd_play_hit_big(*this, snd_id::blast_projectile, 0.2);
    // sticky plays no part here: a sticky one clings to walls through the inherited handler but
    // still makes one blast.
    world().create<GreenExplosion>(x, y);
}

// ---- SmallGrenade.

void SmallGrenade::create() {
    World& w = world();
    Grenade::create();
    sprite_index = sprite_of(w, "sprSmallGrenade");
    // A random fuse, so bomblets released together do not all burst in the same frame.
    alarm_[kFuse] = w.rand.irandom_range(10, 20);
    friction = 0.25;
    flash_at = 0;
}

void SmallGrenade::brake() {
    World& w = world();
    friction = 0.4;
    puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
}

void SmallGrenade::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t) || passes(t)) return;
    instance_destroy();
    // There is no inframes check for targets other than Players, so several bomblets can each deal
    // their 5 to one enemy.
    strike(t, 5, 5, 5);
}

void SmallGrenade::destroy() {
    snd_play_hit(*this, snd_id::blast, 0.2);
    world().create<SmallExplosion>(x, y);
}

void SmallGrenade::draw() {
    // The 0.8 applies to the drawing alone; image_xscale and image_yscale stay as they are, so the
    // contact area does not shrink with it.
    if (Renderer* r = world().renderer; r && sprite_index >= 0)
        r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, 0.8 * image_xscale,
                           0.8 * image_yscale, image_angle, colour_from(image_blend), image_alpha);
}

// ---- BloodGrenade.

void BloodGrenade::create() {
    Grenade::create();
    sprite_index = sprite_of(world(), "sprBloodGrenade");
    alarm_[kFuse] = 30;
}

void BloodGrenade::brake() {
    friction = 0.5;
    world().create<BloodStreak>(x, y)->image_angle = direction;
}

void BloodGrenade::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t) || passes(t)) return;
    instance_destroy();
    // Gives no inframes, so grenades of one volley do not block each other's hits.
    strike(t, 10, 0, 5);
}

void BloodGrenade::destroy() {
    World& w = world();
    snd_play_hit(*this, kSndBloodBurst1, 0.2);
    snd_play_hit(*this, kSndBloodBurst2, 0.2);
    // One angle for blasts and streaks, so each streak points at its blast: from 40 degrees they
    // lie at 40, 160 and 280.
    const double a = w.rand.random(360);
    for (int i = 0; i < 3; ++i) {
        const double d = a + 120 * i;
        w.create<MeatExplosion>(x + lengthdir_x(24, d), y + lengthdir_y(24, d));
        w.create<BloodStreak>(x, y)->image_angle = d;
    }
}

// ---- HyperGrenade.

void HyperGrenade::create() {
    Grenade::create();
    sprite_index = sprite_of(world(), "sprHyperGrenade");
    // The trace waits a frame so that whoever fires the grenade can set its direction after
    // creation. The brake alarm is off until the trace arms it as the end.
    alarm_[kFuse] = 1; // the trace
    alarm_[kBrake] = -1;
}

void HyperGrenade::alarm(int n) {
    if (n == kBrake) {
        instance_destroy();
        return;
    }
    if (n != kFuse) return;
    World& w = world();
    w.move_contact_solid(*this, direction, 16);
    for (int i = 0; i < 4; ++i) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
    // At most 101 steps of 4 px, 404 px in all. The test follows the move, so it stops overlapping
    // what it met, and a hitme of its own team stops it too.
    for (int steps = 1; steps <= 101; ++steps) {
        x += lengthdir_x(4, direction);
        y += lengthdir_y(4, direction);
        if (w.place_meeting(*this, x, y, Wall::static_type()) ||
            w.place_meeting(*this, x, y, NothingInactive::static_type()) ||
            w.place_meeting(*this, x, y, hitme::static_type()))
            break;
    }
    // x and y were written directly, so the collision grid has to be told the new place before
    // contacts are looked up.
    w.grid_update(*this);
    // Two frames at speed 4 let on_hitme strike what the trace reached; with no such hit it bursts
    // there.
    alarm_[kBrake] = 2;
    speed = 4;
}

void HyperGrenade::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t)) return;
    instance_destroy();
    strike(t, 40, 0, 16);
}

void HyperGrenade::destroy() {
    snd_play_hit_big(*this, snd_id::blast, 0.2);
    world().create<Explosion>(x, y);
}

// ---- ClusterNade.

void ClusterNade::create() {
    Grenade::create();
    sprite_index = sprite_of(world(), "sprClusterNade");
    alarm_[kFuse] = 30;
    image_speed = 0;
    // The animation starts at frame 20 of a 30-frame fuse, so the last 10 frames show that it is
    // about to burst.
    alarm_[kAnimate] = 20;
}

void ClusterNade::alarm(int n) {
    if (n == kAnimate) image_speed = 0.4;
    else Grenade::alarm(n);
}

void ClusterNade::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t)) return;
    instance_destroy();
    hurt_sound(t);
    // Written before the damage, so the killer is already recorded if this hit is fatal.
    if (t.is<Player>()) t.last_hit = hit_id;
    hurt(t, 7);
    push_clamped(t, 10);
}

void ClusterNade::destroy() {
    World& w = world();
    snd_play_hit(*this, kSndCluster, 0.2);
    const GameCont* gc = game_cont(w);
    // Nine bomblets under the death crown, eight otherwise or when there is no GameCont.
    const int n = gc && gc->crown == crown::death ? 9 : 8;
    for (int i = 0; i < n; ++i) {
        auto* g = w.create<SmallGrenade>(x + w.rand.random_range(-2, 2), y + w.rand.random_range(-2, 2));
        g->motion_add(w.rand.random(360), w.rand.random_range(3, 8));
        // A shared push of 2 on top of the random one, so the spread drifts on along the cluster's
        // course.
        g->motion_add(direction, 2);
        g->image_angle = g->direction;
        // Creation does not know the shooter. Without hit_id and team the bomblets could not tell
        // sides or name their source.
        g->hit_id = hit_id;
        g->team = team;
        g->friction = 0.4;
    }
    for (int i = 0; i < 8; ++i) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random_range(3, 5));
}

// ---- PopoNade.

void PopoNade::create() {
    // Every field its own: no grenade creation.
    World& w = world();
    // Changes to base_create() do not reach this type, so a new shared field must be set here as
    // well.
    hit_id = -1;
    creator = noone;
    sprite_index = sprite_of(w, "sprPopoNade");
    typ = projectile_kind::deflected;
    friction = 0;
    sticky = 0;
    alarm_[kFuse] = 90;
    alarm_[kBrake] = 10;
    flash_at = 20;
    offx = w.rand.random_range(-1, 1);
    offy = w.rand.random_range(-1, 1);
}

void PopoNade::brake() {
    World& w = world();
    friction = 0.5;
    for (int i = 0; i < 4; ++i) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
    snd_play_hit(*this, kSndPopoBrake, 0.2);
}

void PopoNade::alarm(int n) {
    // Played for a fuse that ran out; a PopoNade ended early by a blast goes straight to its
    // explosion.
    if (n == kFuse) snd_play_hit(*this, kSndPopoEnd, 0.2);
    Grenade::alarm(n);
}

void PopoNade::step() {
    World& w = world();
    // The fuse value at which the flashing begins, so sound and flash start together.
    if (alarm_[kFuse] == 20) snd_play_hit(*this, kSndPopoWarn, 0.2);
    if (speed > 0.5) return;
    // Charge particles gathering from around it.
    auto* c = w.create<ROVUPortalCharge>(x + w.rand.random_range(-48, 48), y + w.rand.random_range(-48, 48));
    const double spd = w.rand.random_range(2, 3);
    c->motion_add(point_direction(c->x, c->y, x, y), spd);
    // Travel time plus one frame: a particle 30 px away at speed 2.5 gets 12 + 1 = 13 frames.
    c->alarm_[0] = point_distance(c->x, c->y, x, y) / spd + 1;
    c->depth = depth - 1;
}

void PopoNade::on_wall(Wall&) { bounce_off(0.4, kSndBounce); }

void PopoNade::destroy() { world().create<PopoExplosion>(x, y)->hit_id = hit_id; }

// ---- Flare.

void Flare::create() {
    Grenade::create();
    sprite_index = sprite_of(world(), "sprFlare");
    alarm_[kFuse] = 30;
    // Also the mark of an unbraked flare: step() drops flames once friction exceeds 0.15, which
    // brake() brings about by setting 0.3. Change these values together.
    friction = 0.15;
    flash_at = 0;
}

void Flare::step() {
    if (!(friction > 0.15)) return;
    World& w = world();
    make_flame(w, x, y, direction + w.rand.random_range(-10, 10), w.rand.random(1), team);
}

void Flare::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t)) return;
    instance_destroy();
    strike(t, 10, 0, 5);
}

void Flare::destroy() {
    World& w = world();
    snd_play_hit(*this, kSndFlare, 0.2);
    // The result is ignored because make_flame gives none where fire cannot be.
    for (int i = 0; i < 20; ++i) make_flame(w, x, y, w.rand.random(360), w.rand.random_range(4, 5), team);
}

// ---- ConfettiBall.

void ConfettiBall::create() {
    World& w = world();
    Grenade::create();
    sprite_index = sprite_of(w, "sprConfettiBall");
    alarm_[kFuse] = 30;
    friction = 0.15;
    flash_at = 0;
    col = make_colour_hsv(w.rand.random(255), 240, 240);
}

void ConfettiBall::step() {
    // As with Flare, friction above the 0.15 from creation means that it has braked.
    if (!(friction > 0.15)) return;
    World& w = world();
    auto* c = w.create<Confetti>(x, y);
    c->motion_add(direction + w.rand.random_range(-10, 10), w.rand.random(1));
    c->motion_add(w.rand.random(360), w.rand.random(2));
}

void ConfettiBall::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t)) return;
    World& w = world();
    hurt_sound(t);
    if (t.is<Player>()) t.last_hit = hit_id;
    hurt(t, 4);
    push_clamped(t, 5);
    // Read after the damage, so this is the reward for a kill. The 5 pieces from destroy() come on
    // top of these 30.
    if (t.hp <= 0.5) {
        for (int i = 0; i < 30; ++i) puff<Confetti>(w, x, y, w.rand.random(360), w.rand.random(14));
        const std::string name = "sndConfetti" + std::to_string(static_cast<int>(w.rand.irandom_range(1, 7)));
        const SoundId s = snd_named(w, name);
        // snd_named gives a negative id for an unknown name; the fixed sound then stands in.
        snd_play_hit_big(*this, s >= 0 ? s : kSndConfetti, 0.2);
    }
    instance_destroy();
}

void ConfettiBall::destroy() {
    World& w = world();
    w.create<Dust>(x, y);
    for (int i = 0; i < 5; ++i) puff<Confetti>(w, x, y, w.rand.random(360), w.rand.random(4));
}

void ConfettiBall::draw() {
    // Copied at each draw, so col is the field to change; a value put in image_blend is
    // overwritten.
    image_blend = col;
    draw_self();
}

// ---- ToxicGrenade.

void ToxicGrenade::create() {
    base_create();
    sprite_index = sprite_of(world(), "sprToxicGrenade");
    // Makes the inherited on_wall stick instead of bounce.
    sticky = 1;
    flash_at = 0;
}

void ToxicGrenade::brake() {
    friction = 0.4;
    depth = -3;
}

void ToxicGrenade::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t) || passes(t)) return;
    // Contact neither hurts nor bursts it: it rides until the fuse or a blast ends it.
    ride(t);
}

void ToxicGrenade::destroy() {
    World& w = world();
    // All the gas starts at one point. The blast is a single one although sticky is set.
    for (int i = 0; i < 25; ++i) w.create<ToxicGas>(x, y);
    snd_play_hit_big(*this, snd_id::blast, 0.2);
    w.create<Explosion>(x, y);
}

} // namespace hvx
