/*
 * Flies bolts, splinters and discs from launch to their end. The bolt kinds share BoltShot:
 * rules() feeds make(), the pull towards enemies in step(), the trail in endStep() and
 * stop_in_wall(), which halts the shot and leaves two alarms to disarm and remove it. On a hit,
 * some kinds compare the target's hp with a threshold, ending in a sturdy target and flying on
 * through a weak one, while Seeker and Splinter end on whatever they hurt. A BoltStick then
 * follows the target. Disc stands apart: it bounces off walls and in time cuts its own firer too.
 */
#include "projectiles/bolts.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "enemies/enemy.h"
#include "enemies/kinds.h"
#include "engine/gfx/colour.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"
#include "player/player.h"
#include "projectiles/recoil.h"
#include "projectiles/toxic_gas.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(Bolt)
HVX_FIELDS(Bolt, t) {
    bolt_fields(t).flag("damage", &Bolt::damage);
}
HVX_COLLISION(Bolt, hitme, on_hitme)
HVX_COLLISION(Bolt, Wall, on_wall)
HVX_REGISTER(RainbowBolt)
HVX_FIELDS(RainbowBolt, t) {
    bolt_fields(t).number("col", &RainbowBolt::col, 0, 255);
}
HVX_COLLISION(RainbowBolt, hitme, on_hitme)
HVX_COLLISION(RainbowBolt, Wall, on_wall)
HVX_REGISTER(UltraBolt)
HVX_FIELDS(UltraBolt, t) {
    bolt_fields(t).flag("damage", &UltraBolt::damage);
}
HVX_COLLISION(UltraBolt, hitme, on_hitme)
HVX_COLLISION(UltraBolt, Wall, on_wall)
HVX_REGISTER(HeavyBolt)
HVX_FIELDS(HeavyBolt, t) {
    bolt_fields(t);
}
HVX_COLLISION(HeavyBolt, hitme, on_hitme)
HVX_COLLISION(HeavyBolt, Wall, on_wall)
HVX_REGISTER(Seeker)
HVX_FIELDS(Seeker, t) {
    bolt_fields(t).flag("boost", &Seeker::boost);
}
HVX_COLLISION(Seeker, hitme, on_hitme)
HVX_COLLISION(Seeker, Wall, on_wall)
HVX_REGISTER(ToxicBolt)
HVX_FIELDS(ToxicBolt, t) {
    bolt_fields(t);
}
HVX_COLLISION(ToxicBolt, hitme, on_hitme)
HVX_COLLISION(ToxicBolt, Wall, on_wall)
HVX_REGISTER(Splinter)
HVX_FIELDS(Splinter, t) {
    bolt_fields(t);
}
HVX_COLLISION(Splinter, hitme, on_hitme)
HVX_COLLISION(Splinter, Wall, on_wall)
HVX_REGISTER(BoltStick)
HVX_FIELDS(BoltStick, t) {
    t.number("target", &BoltStick::target);
}
HVX_REGISTER(Disc)
HVX_FIELDS(Disc, t) {
    t.whole("dist", &Disc::dist, 0, kAnyNumber);
}
HVX_COLLISION(Disc, hitme, on_hitme)
HVX_COLLISION(Disc, Wall, on_wall)

namespace {
// These are slots of alarm_, not durations. kAway is Disc's own use of slot 0, which the bolts use
// as kLinger.
constexpr int kLinger = 0, kLive = 1, kLife = 3, kAway = 0;
constexpr SoundId kSndBoltWall = 193, kSndToxicEnd = 249, kSndDiscBounce = 182;
constexpr double kCap = 16;
constexpr int kSorry = 29; // the achievement of a disc that kills its own firer


bool in_oasis(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->area == area::oasis;
}
} // namespace

// ---- What the bolts share.

void BoltShot::make() {
    projectile::create();
    const Rules& r = rules();
    sprite_index = sprite_of(world(), r.sprite);
    friction = r.friction;
    typ = projectile_kind::destroyed;
}

void BoltShot::alarm(int n) {
    if (n == kLinger) instance_destroy();
    else if (n == kLive) damage = 0;
}

const Instance* BoltShot::marrow_target() const { return world().nearest<enemy>(x, y); }

void BoltShot::step() {
    const Rules& r = rules();
    World& w = world();
    // A marrow of 0 turns the pull off, and a bolt that has stopped must not jump out of its wall
    // onto an enemy.
    if (r.marrow <= 0 || speed <= 0 || (r.marrow_live && !live())) return;
    if (!w.exists<enemy>() || !w.exists<Player>() || !run_has_skill(w, mutation::bolt_marrow)) return;
    // Onto the enemy: its next move lands on it.
    if (const Instance* e = marrow_target(); e && point_distance(x, y, e->x, e->y) < r.marrow) {
        // With the enemy at x 100 and an hspeed of 20 the bolt is put at 80, and its next move
        // takes it to 100.
        x = e->x - hspeed;
        y = e->y - vspeed;
    }
}

void BoltShot::endStep() { lay_trail(); }

// Gives null when the bolt has not moved since the last frame, so a caller must test the result
// before changing the trail.
Instance* BoltShot::lay_trail() {
    const double len = point_distance(x, y, xprevious, yprevious);
    if (len <= 0) return nullptr;
    World& w = world();
    const Rules& r = rules();
    auto* t = w.create<BoltTrail>(x, y);
    if (r.trail) t->sprite_index = sprite_of(w, r.trail);
    t->image_angle = point_direction(x, y, xprevious, yprevious);
    // Stretched to the distance covered, so the trails of successive frames join into one line.
    t->image_xscale = len;
    t->image_yscale = r.trail_thickness;
    return t;
}

// Halts the bolt, slides it up to 16 px along its direction until it touches the wall, and starts
// both alarms.
void BoltShot::stop_in_wall() {
    World& w = world();
    const Rules& r = rules();
    if (r.far_sound) snd_play_hit_big(*this, kSndBoltWall, 0.2);
    else snd_play(w, kSndBoltWall);
    speed = 0;
    // damage drops to 0 a tick later, so kinds that test it can still hurt in between, while kinds
    // that test speed are harmless at once.
    alarm_[kLive] = 1;
    w.move_contact_solid(*this, direction, 16);
    w.create<Dust>(x, y);
    alarm_[kLinger] = r.linger;
}

void BoltShot::on_wall(Wall&) {
    // A stopped bolt goes on touching its wall. Without this test each contact would restart
    // kLinger and the bolt would never be removed.
    if (speed > 0) stop_in_wall();
}

// The hp is read before the damage. At 10 or more the target takes 20 whatever its inframes, and
// the bolt ends there. At 9 it takes 10 and the bolt flies on, with inframes of 5 to keep it from
// hitting again in the next frame of overlap.
void BoltShot::stick_or_pass(hitme& t, bool clamped) {
    const auto push = [&](double k) { clamped ? push_clamped(t, k, kCap) : push_plain(t, k); };
    if (t.hp >= 10) {
        hurt(t, 20);
        push(8);
        stick(t, nullptr);
        instance_destroy();
    } else if (t.inframes <= 0) {
        hurt(t, 10);
        t.inframes = 5;
        push(6);
    }
}

void BoltShot::stick(const hitme& t, const char* sprite) {
    World& w = world();
    auto* s = w.create<BoltStick>(x, y);
    s->image_angle = image_angle;
    s->target = t.id;
    // BoltStick::create() has already set the default sprite, and null keeps it.
    if (sprite) s->sprite_index = sprite_of(w, sprite);
}

// ---- Bolt.

// clang-format off
const BoltShot::Rules& Bolt::rules() const {
    static constexpr Rules r{"sprBolt", 0, 24, true, nullptr, 1, 30, true};
    return r;
}
const BoltShot::Rules& RainbowBolt::rules() const {
    static constexpr Rules r{"sprBolt", 0, 32, false, nullptr, 1, 30, false};
    return r;
}
const BoltShot::Rules& UltraBolt::rules() const {
    static constexpr Rules r{"sprUltraBolt", 0, 24, false, "sprUltraBoltTrail", 1.2, 30, true};
    return r;
}
const BoltShot::Rules& HeavyBolt::rules() const {
    static constexpr Rules r{"sprHeavyBolt", 0, 16, false, nullptr, 1.2, 30, true};
    return r;
}
const BoltShot::Rules& Seeker::rules() const {
    // The pull radius of 0 agrees with Seeker::step(), which steers by itself and does not call
    // the shared step.
    static constexpr Rules r{"sprSeeker", 0, 0, false, nullptr, 0.8, 30, false};
    return r;
}
const BoltShot::Rules& ToxicBolt::rules() const {
    static constexpr Rules r{"sprToxicBolt", 0.6, 24, false, nullptr, 1, 30, true};
    return r;
}
const BoltShot::Rules& Splinter::rules() const {
    // Leaves its wall after 10 ticks, where the other bolts stay for 30.
    static constexpr Rules r{"sprSplinter", 0.3, 24, false, nullptr, 0.8, 10, false};
    return r;
}
// clang-format on

void Bolt::create() {
    make();
    damage = 1;
}

void Bolt::on_hitme(hitme& t) {
    // Comes before the damage test, so a spent bolt still marks a foe it touches. A hit_id of 0 or
    // less leaves the old mark in place.
    if (other_side(t) && hit_id > 0) t.last_hit = hit_id;
    if (t.is<BecomeNothing>() || damage != 1 || !other_side(t)) return;
    hurt_sound(t);
    // Sturdy targets stop it; weak ones it passes through.
    stick_or_pass(t, true);
}

// ---- RainbowBolt.

void RainbowBolt::create() {
    make();
    col = world().rand.irandom(255);
}

void RainbowBolt::step() {
    BoltShot::step();
    if (speed <= 0) return;
    col += 12;
    // Wraps by 255, so 250 becomes 262 and then 7, and the hue stays in the range
    // make_colour_hsv() takes.
    if (col > 255) col -= 255;
    // Fast enough to skip a thin wall: it looks back along its last step.
    World& w = world();
    if (w.collision_line(x, y, x - hspeed, y - vspeed, Wall::static_type())) {
        // Goes back 1.2 steps, to a little before the last one began, and stop_in_wall() then
        // slides it forward to the wall. It must come before the speed change, since hspeed
        // follows speed.
        x -= hspeed * 1.2;
        y -= vspeed * 1.2;
        speed = 1;
        stop_in_wall();
    }
}

void RainbowBolt::endStep() {
    if (Instance* t = lay_trail()) t->image_blend = make_colour_hsv(col, 255, 255);
}

void RainbowBolt::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (t.is<BecomeNothing>() || speed <= 0 || !other_side(t)) return;
    hurt_sound(t);
    stick_or_pass(t, false);
}

// ---- UltraBolt.

void UltraBolt::create() {
    make();
    damage = 1;
    // Ends a bolt that is still flying after 300 ticks.
    alarm_[kLife] = 300;
}

void UltraBolt::alarm(int n) {
    // The shared linger and disarm alarms must still reach BoltShot, or a bolt stuck in a wall
    // would stay there until kLife runs out.
    if (n == kLife) instance_destroy();
    else BoltShot::alarm(n);
}

void UltraBolt::step() {
    World& w = world();
    if (in_oasis(w) && speed > 0 && chance_in(w, 4)) w.create<Bubble>(x, y);
    BoltShot::step();
}

void UltraBolt::on_wall(Wall& wall) {
    // Each wall bored through costs 2 speed. A bolt at 24 gets through three, at 24, 22 and 20,
    // and sticks in the next one at 18.
    if (speed > 18) {
        // Fast, it bores through.
        break_wall(wall);
        // Half a step back, taken before speed drops because hspeed would shrink with it.
        x -= hspeed / 2;
        y -= vspeed / 2;
        speed -= 2;
        return;
    }
    if (speed > 0) stop_in_wall();
}

// Neither branch looks at inframes. A target with 20 hp takes 45 and holds the bolt; one with 19
// takes 20 and lets it through.
void UltraBolt::on_hitme(hitme& t) {
    if (damage != 1 || !other_side(t)) return;
    hurt_sound(t);
    if (t.hp >= 20) {
        hurt(t, 45);
        push_clamped(t, 8, kCap);
        stick(t, "sprUltraBolt");
        instance_destroy();
    } else {
        hurt(t, 20);
        push_plain(t, 6);
    }
}

// ---- HeavyBolt.

void HeavyBolt::create() { make(); }

const Instance* HeavyBolt::marrow_target() const {
    const Instance* e = BoltShot::marrow_target();
    // When the nearest enemy is a FiredMaggot there is no pull at all; the next nearest is not
    // tried.
    return e && e->is<FiredMaggot>() ? nullptr : e;
}

void HeavyBolt::on_hitme(hitme& t) {
    if (t.is<BecomeNothing>() || speed <= 0 || !other_side(t)) return;
    hurt_sound(t);
    // Must be read before the damage: a target with 60 hp is down to 10 after the 50 and would
    // then count as weak.
    const bool sturdy = t.hp >= 25;
    hurt(t, 50);
    t.inframes = 5;
    if (sturdy) {
        push_plain(t, 8);
        stick(t, "sprHeavyBoltStick");
        instance_destroy();
    } else {
        push_plain(t, 6);
    }
}

// ---- Seeker.

void Seeker::create() {
    World& w = world();
    make();
    // Fixed at launch, so a mutation taken later does not change a seeker in flight. It adds 1 to
    // both the pull and the top speed.
    boost = w.exists<Player>() && run_has_skill(w, mutation::bolt_marrow) ? 1 : 0;
}

void Seeker::step() {
    World& w = world();
    if (w.exists<enemy>() && speed > 0) {
        const Instance* e = w.nearest<enemy>(x, y);
        target = e ? e->id : noone;
        // Steers just with a clear line to the nearest enemy; with a wall between them it keeps
        // its course.
        if (e && !w.collision_line(x, y, e->x, e->y, Wall::static_type()))
            motion_add(point_direction(x, y, e->x, e->y), 1 + boost);
    }
    // motion_add() builds speed up frame after frame, so it is cut back to 6, or to 7 with the
    // boost.
    if (speed > 6 + boost) speed = 6 + boost;
    image_angle = direction;
}

void Seeker::on_wall(Wall&) {
    World& w = world();
    // A wall is ignored while the seeker touches a hitme. Stopping would set speed to 0, and
    // on_hitme() would then refuse the hit.
    if (speed <= 0 || w.place_meeting(*this, x, y, hitme::static_type())) return;
    x = xprevious;
    y = yprevious;
    stop_in_wall();
}

void Seeker::on_hitme(hitme& t) {
    if (t.is<BecomeNothing>() && t.inframes > 0) return;
    if (speed <= 0 || !other_side(t)) return;
    hurt(t, 9);
    t.inframes = 5;
    push_plain(t, 6);
    hurt_sound(t);
    stick(t, "sprSeekerStick");
    instance_destroy();
}

// ---- ToxicBolt.

void ToxicBolt::create() { make(); }

void ToxicBolt::alarm(int n) {
    BoltShot::alarm(n);
    // The shared alarm has destroyed the bolt by this point, so the sound goes with the gas from
    // destroy().
    if (n == kLinger) snd_play(world(), kSndToxicEnd);
}

void ToxicBolt::on_hitme(hitme& t) {
    if (speed <= 0 || !other_side(t)) return;
    hurt_sound(t);
    if (t.hp >= 8) {
        // The gas comes out at the hit.
        instance_destroy();
        // The bolt is already destroyed here, yet stick() still reads its position and angle, so
        // the object has to outlive instance_destroy().
        hurt(t, 16);
        push_plain(t, 8);
        stick(t, nullptr);
    } else if (!shows_own_hurt(t)) {
        hurt(t, 8);
        push_plain(t, 6);
    }
}

// Reached from a hit and from the linger alarm alike, so a bolt stuck in a wall gives off its gas
// 30 ticks later.
void ToxicBolt::destroy() {
    World& w = world();
    for (int i = 0; i < 15; ++i) w.create<ToxicGas>(x, y);
}

// ---- Splinter.

void Splinter::create() { make(); }

void Splinter::on_wall(Wall&) {
    if (speed == 0) return;
    stop_in_wall();
    image_speed = 0;
    image_index = 2;
}

// There is no hp threshold: a splinter ends in the first target it hurts, weak or sturdy.
void Splinter::on_hitme(hitme& t) {
    if (t.is<BecomeNothing>() && t.inframes > 0) return;
    if (speed <= 0 || !may_hurt(t)) return;
    hurt(t, 4);
    t.inframes = 5;
    push_clamped(t, 2, 14);
    hurt_sound(t);
    stick(t, "sprSplinterStick");
    instance_destroy();
}

// ---- BoltStick.

void BoltStick::create() {
    sprite_index = sprite_of(world(), "sprBoltStick");
    image_index = 1;
    image_speed = 0;
}

void BoltStick::step() {
    Instance* t = world().find(target);
    // The stick goes when its target is gone, and also when the target's id belongs to a
    // LilHunterFly or RavenFly.
    if (!t || t->is<LilHunterFly>() || t->is<RavenFly>()) {
        instance_destroy();
        return;
    }
    x = t->x;
    y = t->y;
    visible = t->visible;
}

// ---- Disc.

void Disc::create() {
    projectile::create();
    sprite_index = sprite_of(world(), "sprDisc");
    typ = projectile_kind::deflected;
    // The first look at the distance to the firer comes after 4 ticks; until then the disc keeps
    // the side it was given.
    alarm_[kAway] = 4;
    dist = 0;
    // The disc's own picture names it as a killer.
    hit_id = sprite_index;
}

void Disc::alarm(int n) {
    if (n != kAway) return;
    // Once clear of its firer it cuts every side.
    const Instance* c = world().find(creator);
    // A firer who no longer exists counts as clear. Within 24 px the disc looks again on the next
    // tick, so it does not turn on a firer it has yet to leave.
    if (!c || point_distance(x, y, c->x, c->y) > 24) team = team::all;
    else alarm_[kAway] = 1;
}

// The closing test re-arms kAway just when it is idle. Setting it to 4 every frame would keep it
// from ever running out.
void Disc::step() {
    World& w = world();
    w.create<DiscTrail>(x, y);
    // Counts frames in flight, not pixels.
    dist += 1;
    if (speed > 0 && w.exists<Player>() && w.exists<enemy>() && run_has_skill(w, mutation::bolt_marrow)) {
        const Instance* e = w.nearest<enemy>(x, y);
        if (e && point_distance(x, y, e->x, e->y) < 32) {
            const double d = point_direction(x, y, e->x, e->y);
            // A nudge of 1 px a frame that leaves speed and direction alone, where the bolts jump
            // onto their enemy.
            x += lengthdir_x(1, d);
            y += lengthdir_y(1, d);
        }
    }
    // Taken over by an arc or a shield, it turns on everyone again once clear.
    if (!(alarm_[kAway] > 0) && team != team::all) alarm_[kAway] = 4;
}

void Disc::on_wall(Wall&) {
    World& w = world();
    w.move_bounce_solid(*this);
    // Age is tested at walls alone: past 50 frames the next wall ends the disc, but over open
    // floor it flies on.
    if (dist > 50) {
        w.create<DiscDisappear>(x, y);
        instance_destroy();
        return;
    }
    snd_play_hit(*this, kSndDiscBounce, 0.2);
    w.create<DiscBounce>(x, y)->image_angle = image_angle;
}

void Disc::on_hitme(hitme& t) {
    if (!other_side(t)) return;
    // A disc that still has a side leaves last_hit alone; once it cuts everyone, its own sprite is
    // the mark.
    if (t.inframes <= 0 && team == team::all) t.last_hit = sprite_of(world(), "sprDisc");
    if (t.inframes > 0) return;
    hurt_sound(t);
    hurt(t, 6);
    t.inframes = 5;
    push_plain(t, 4);
    view_shake(world(), 3);
    // Must follow hurt(), so that hp is the value after this hit. A Player whose spirit is not 0
    // does not count.
    if (t.is<Player>() && t.hp <= 0 && static_cast<const Player&>(t).spirit == 0) scrAchievement(world(), kSorry);
}

} // namespace hvx
