/*
 * Gives the shots of enemies and bosses their start values, flight, hits and ends. The plain
 * bullets share one set of handlers that read their values from the table rules() returns; the
 * pellet, the flak, the orbs and the rest have handlers of their own. A hit passes the guards in
 * on_hitme, then hurts the target and ends the shot, and destroy() leaves a spark or releases the
 * next shots or gas. Motion, `team` and `hit_id` can be set after create(), so what depends on
 * them waits for the alarm or the first step.
 */
#include "projectiles/enemy_shots.h"

#include "bosses/bosses.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/recoil.h"
#include "projectiles/toxic_gas.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <algorithm>

namespace hvx {

// EnemyBullet2, LastBall and Halvorax2Ball add no collision lines: they name EnemyBullet1 as
// parent in HVX_OBJECT and hit through its handlers.
HVX_REGISTER(EnemyBullet1)
HVX_COLLISION(EnemyBullet1, hitme, on_hitme)
HVX_COLLISION(EnemyBullet1, Wall, on_wall)
HVX_REGISTER(EnemyBullet2)
HVX_REGISTER(LastBall)
HVX_REGISTER(Halvorax2Ball)
HVX_REGISTER(EnemyBullet4)
HVX_COLLISION(EnemyBullet4, hitme, on_hitme)
HVX_COLLISION(EnemyBullet4, Wall, on_wall)
HVX_REGISTER(Fireball)
HVX_COLLISION(Fireball, hitme, on_hitme)
HVX_COLLISION(Fireball, Wall, on_wall)
HVX_REGISTER(LHBouncer)
HVX_FIELDS(LHBouncer, t) {
    t.flag("bounce", &LHBouncer::bounce).number("rot", &LHBouncer::rot);
}
HVX_COLLISION(LHBouncer, hitme, on_hitme)
HVX_COLLISION(LHBouncer, Wall, on_wall)
HVX_REGISTER(EnemyBullet3)
HVX_FIELDS(EnemyBullet3, t) {
    t.boolean("fading", &EnemyBullet3::fading);
}
HVX_COLLISION(EnemyBullet3, hitme, on_hitme)
HVX_COLLISION(EnemyBullet3, Wall, on_wall)
HVX_REGISTER(EnemyFlak)
HVX_COLLISION(EnemyFlak, hitme, on_hitme)
HVX_COLLISION(EnemyFlak, Wall, on_wall)
HVX_REGISTER(ExploguardianBullet)
HVX_COLLISION(ExploguardianBullet, hitme, on_hitme)
HVX_COLLISION(ExploguardianBullet, Wall, on_wall)
HVX_REGISTER(GuardianBullet)
HVX_COLLISION(GuardianBullet, hitme, on_hitme)
HVX_COLLISION(GuardianBullet, Wall, on_wall)
HVX_REGISTER(BigGuardianBullet)
HVX_COLLISION(BigGuardianBullet, hitme, on_hitme)
HVX_COLLISION(BigGuardianBullet, Wall, on_wall)
HVX_REGISTER(MomProjectile)
HVX_COLLISION(MomProjectile, hitme, on_hitme)
HVX_COLLISION(MomProjectile, Wall, on_wall)

namespace {

// create() sets this alarm to 1, so the slowing comes once, after the firer has given the shot its
// speed and team; within create() there would be no speed yet to slow.
constexpr int kEuphoriaAlarm = 2;
constexpr SoundId kSndPelletWall = 164, kSndBouncerWall = 725, kSndBigOrb = 543, kSndBigOrbBurst = 542;

// Held at the starting point through the motion that follows the step.
void hold_at_start(Instance& i) {
    // The motion adds hspeed and vspeed after the step, so the place is set one move short: with
    // xstart 100 and hspeed 3, x becomes 97 and the motion brings it back to 100. The speed itself
    // stays whole for the flight.
    i.x = i.xstart - i.hspeed;
    i.y = i.ystart - i.vspeed;
}

} // namespace

// ---- EnemyBullet1, EnemyBullet2, EnemyBullet4, Fireball.

const EnemyBulletRules& EnemyBullet1::rules() const {
    static constexpr EnemyBulletRules r{projectile_kind::deflected, 3, false, 2, nullptr,
                                        &EBulletHit::static_type, nullptr, "sprEnemyBullet1"};
    return r;
}
const EnemyBulletRules& EnemyBullet2::rules() const {
    static constexpr EnemyBulletRules r{projectile_kind::destroyed, 2, false, 2, nullptr,
                                        &ScorpionBulletHit::static_type, nullptr, "sprScorpionBullet"};
    return r;
}
// The balls fly and hit as EnemyBullet1 does, harder.
const EnemyBulletRules& LastBall::rules() const {
    static constexpr EnemyBulletRules r{projectile_kind::deflected, 12, false, 2, nullptr,
                                        &EBulletHit::static_type, nullptr, "sprEnemyBullet1"};
    return r;
}
const EnemyBulletRules& Halvorax2Ball::rules() const {
    static constexpr EnemyBulletRules r{projectile_kind::destroyed, 12, false, 2, nullptr,
                                        &EBulletHit::static_type, nullptr, "sprHalvorax2Ball"};
    return r;
}
const EnemyBulletRules& EnemyBullet4::rules() const {
    // The one table here with slowed_on_any_team set, so EUPHORIA slows this bullet on other sides
    // too, and with a push of 4 on a Player instead of 2.
    static constexpr EnemyBulletRules r{projectile_kind::deflected, 3, true, 4, "sprEnemyBulletHit",
                                        &EBulletHit::static_type, nullptr, "sprEnemyBullet4"};
    return r;
}
const EnemyBulletRules& Fireball::rules() const {
    static constexpr EnemyBulletRules r{projectile_kind::deflected, 3, false, 2, "sprEnemyBulletHit",
                                        &EBulletHit::static_type, "sprFireBallHit", "sprFireBall"};
    return r;
}

void EnemyBulletShot::create() {
    projectile::create();
    const EnemyBulletRules& r = rules();
    alarm_[kEuphoriaAlarm] = 1;
    typ = r.typ;
    dmg = r.dmg;
    sprite_index = sprite_of(world(), r.sprite);
}

void EnemyBulletShot::alarm(int n) {
    if (n == kEuphoriaAlarm) euphoria_slow(rules().slowed_on_any_team || team == team::enemies);
}

void EnemyBulletShot::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (player_passes(t) || !may_hurt(t)) return;
    const EnemyBulletRules& r = rules();
    if (t.is<Player>()) {
        // The hurt sprite alone keeps a volley from landing all at once.
        if (!shows_hurt(t)) {
            hurt(t, dmg);
            hurt_sound(t);
            push_radial(t, r.player_push);
        }
    } else {
        hurt_sound(t);
        hurt(t, dmg);
        push_plain(t, 4);
    }
    // Reached also when a Player still showing its hurt sprite took neither damage nor push: the
    // shot is spent either way.
    if (r.hit_spark) spark<BulletHit>(r.hit_spark);
    instance_destroy();
}

void EnemyBulletShot::destroy() {
    const EnemyBulletRules& r = rules();
    Instance* s = world().create_instance(r.death_spark(), x, y);
    if (r.death_sprite) s->sprite_index = sprite_of(world(), r.death_sprite);
}

void LastBall::destroy() {
    EnemyBulletShot::destroy();
    World& w = world();
    if (w.collision_point(x, y, Floor::static_type())) scrDrop(*this, 100, 0);
    snd_play(w, snd_named(w, "sndLastBallBurst"));
    w.create<PortalClear>(x, y);
    // One random start angle serves all eight rings, so the 80 bullets lie on ten rays 36 degrees
    // apart, eight to a ray, at speeds from 4 to 4 + 0.6 * 7 = 8.2.
    const double from = w.rand.random(360), cause = sprite_of(w, "sprLastIdle");
    for (int ring = 0; ring < 8; ++ring) {
        for (int i = 0; i < 10; ++i) {
            auto* b = w.create<ROVUBullet>(x, y);
            b->motion_add(from + 36 * i, 4 + 0.6 * ring);
            b->image_angle = b->direction;
            b->team = team::enemies;
            b->hit_id = cause;
        }
    }
}

// ---- LHBouncer.

void LHBouncer::create() {
    // No projectile creation: the boss sets the killer sprite and the team.
    World& w = world();
    alarm_[kEuphoriaAlarm] = 1;
    typ = projectile_kind::deflected;
    dmg = 3;
    bounce = 0;
    rot = w.rand.random_range(4, 5) * w.rand.choose({-1.0, 1.0});
    sprite_index = sprite_of(w, "sprLHBouncer");
}

void LHBouncer::alarm(int n) {
    if (n == kEuphoriaAlarm) euphoria_slow(true);
}

void LHBouncer::on_wall(Wall&) {
    // `bounce` is 0 until the first wall, which turns the shot back and sets it to 1; the second
    // wall ends it.
    if (bounce != 0) {
        wall_death();
        return;
    }
    World& w = world();
    w.create<Dust>(x, y);
    w.move_bounce_solid(*this);
    snd_play_hit(*this, kSndBouncerWall, 0.2);
    bounce = 1;
}

void LHBouncer::on_hitme(hitme& t) {
    if (!may_hurt(t) || t.inframes > 0) return;
    if (t.is<Player>()) {
        t.last_hit = hit_id;
        hurt(t, dmg);
        snd_play(world(), t.snd_hurt);
        push_radial(t, 4);
        // Comes after the push, so the sum is capped: a Player whose speed the push raised to 19
        // leaves at 16.
        if (t.speed > 16) t.speed = 16;
        t.inframes = 5;
    } else {
        hurt_sound(t);
        hurt(t, dmg);
        push_clamped(t, 4);
    }
    instance_destroy();
    spark<BulletHit>("sprEnemyBulletHit");
}

void LHBouncer::destroy() { spark<EBulletHit>(); }

// ---- EnemyBullet3.

void EnemyBullet3::create() {
    projectile::create();
    // Sets how long a pellet flies: from speed 12 it takes about 10 frames to fall to 6, below
    // which the fade begins, and from 8 about 4.
    friction = 0.6;
    alarm_[kEuphoriaAlarm] = 1;
    typ = projectile_kind::deflected;
    dmg = 1;
    sprite_index = sprite_of(world(), "sprEBullet3");
}

void EnemyBullet3::alarm(int n) {
    if (n == kEuphoriaAlarm) euphoria_slow(true);
}

void EnemyBullet3::step() {
    image_angle = direction;
    // `fading` lets this run once. Without it a slow pellet would go back to image 0 in each step
    // and its animation would never reach the end that destroys it.
    if (!fading && speed < 6) {
        fading = true;
        sprite_index = sprite_of(world(), "sprEBullet3Disappear");
        image_index = 0;
        image_speed = 0.4;
    }
}

void EnemyBullet3::animationEnd() {
    if (fading) instance_destroy();
    else frame_hold();
}

void EnemyBullet3::on_wall(Wall&) {
    World& w = world();
    if (speed > 6 && !snd_is_playing(w, kSndPelletWall)) snd_play(w, kSndPelletWall);
    w.move_bounce_solid(*this);
    // Each bounce keeps four fifths of the speed, at most 18. A pellet arriving at 10 leaves at 8;
    // one arriving at 7 leaves at 5.6 and starts to fade in its next step.
    speed = std::min(speed * 0.8, 18.0);
    w.create<Dust>(x, y);
}

void EnemyBullet3::on_hitme(hitme& t) {
    mark_last_hit(t);
    // Its killer mark reaches every side.
    if (hit_id > 0) t.last_hit = hit_id;
    if (!may_hurt(t) || t.inframes > 0) return;
    instance_destroy();
    hurt(t, 1);
    push_plain(t, 3);
    hurt_sound(t);
    spark<BulletHit>("sprBullet2Disappear");
}

// ---- EnemyFlak.

void EnemyFlak::create() {
    projectile::create();
    friction = 0.4;
    alarm_[kEuphoriaAlarm] = 1;
    typ = projectile_kind::deflected;
    dmg = 6;
    sprite_index = sprite_of(world(), "sprEFlak");
}

void EnemyFlak::alarm(int n) {
    if (n == kEuphoriaAlarm) euphoria_slow(true);
}

void EnemyFlak::step() {
    World& w = world();
    if (w.rand.random(3) < 1) w.create<Smoke>(x, y)->motion_add(w.rand.random(360), w.rand.random(2));
    image_speed = speed / 12;
    // Rest is the fuse. At a friction of 0.4 a flak fired at 10 bursts after about 25 frames; one
    // given no speed before its first step bursts there.
    if (speed == 0) instance_destroy();
}

void EnemyFlak::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!may_hurt(t)) return;
    instance_destroy();
    // A target with inframes left is spared the damage and the push, but the flak is spent on it
    // and bursts all the same.
    if (t.inframes <= 0) {
        hurt(t, dmg);
        push_plain(t, 3);
    }
    hurt_sound(t);
    spark<BulletHit>("sprBullet2Disappear");
}

void EnemyFlak::destroy() {
    World& w = world();
    for (int i = 0; i < 16; ++i) {
        auto* p = w.create<EnemyBullet3>(x, y);
        p->motion_add(w.rand.random(360), w.rand.random_range(8, 12));
        p->image_angle = p->direction;
        // The flak's team at the time of the burst, so a flak that changed sides releases pellets
        // for its new side.
        p->team = team;
        p->hit_id = hit_id;
    }
    for (int i = 0; i < 6; ++i) w.create<Smoke>(x, y)->motion_add(w.rand.random(360), w.rand.random(3));
    view_shake(w, 8);
}

// ---- ExploguardianBullet.

void ExploguardianBullet::create() {
    projectile::create();
    typ = projectile_kind::destroyed;
    sprite_index = sprite_of(world(), "sprExploguardianBullet");
}

void ExploguardianBullet::on_hitme(hitme& t) {
    if (!may_hurt(t) || !scr_can_hit<Player>(t)) return;
    hurt(t, 2);
    if (t.is<Player>()) t.inframes = 5;
    push_capped(t, 2);
    hurt_sound(t);
    instance_destroy();
}

// ---- GuardianBullet.

void GuardianBullet::create() {
    projectile::create();
    // Until fly() or animationEnd() changes it, this doubles as the mark of the harmless phase:
    // on_hitme returns while `typ` is untouched.
    typ = projectile_kind::untouched;
    image_speed = 0.7;
    hit_id = -1;
    team = team::neutral;
    sprite_index = sprite_of(world(), "sprGuardianBulletSpawn");
}

void GuardianBullet::fly() {
    sprite_index = sprite_of(world(), "sprGuardianBullet");
    // Halves 0.7 to 0.35, so fly() must run once per orb. It does: it changes the sprite
    // animationEnd() tests for, and an orb released in flight no longer wears that sprite.
    image_speed /= 2;
    typ = projectile_kind::destroyed;
}

void GuardianBullet::step() {
    if (wears(*this, "sprGuardianBulletSpawn")) hold_at_start(*this);
}

void GuardianBullet::animationEnd() {
    if (wears(*this, "sprGuardianBulletSpawn")) fly();
}

void GuardianBullet::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (typ == projectile_kind::untouched || t.inframes > 0 || !may_hurt(t)) return;
    hurt(t, 5);
    push_plain(t, 4);
    t.inframes = 5;
    t.last_hit = hit_id;
    hurt_sound(t);
    instance_destroy();
}

void GuardianBullet::destroy() { spark<EBulletHit>("sprGuardianBulletHit"); }

// ---- BigGuardianBullet.

void BigGuardianBullet::create() {
    projectile::create();
    typ = projectile_kind::untouched;
    image_speed = 0.5;
    team = team::enemies;
    sprite_index = sprite_of(world(), "sprBigGuardianBulletSpawn");
    snd_play(world(), kSndBigOrb);
}

void BigGuardianBullet::step() {
    if (wears(*this, "sprBigGuardianBulletSpawn")) {
        hold_at_start(*this);
        return;
    }
    // Set only after the spawn, so the hold costs no speed. An orb launched at 3 then slows for
    // about 30 frames and bursts where it stops.
    friction = 0.1;
    if (speed <= 0) instance_destroy();
}

void BigGuardianBullet::animationEnd() {
    if (!wears(*this, "sprBigGuardianBulletSpawn")) return;
    sprite_index = sprite_of(world(), "sprBigGuardianBullet");
    typ = projectile_kind::destroyed;
}

void BigGuardianBullet::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (typ == projectile_kind::untouched || !may_hurt(t)) return;
    hurt(t, 12);
    push_plain(t, 4);
    hurt_sound(t);
    instance_destroy();
}

void BigGuardianBullet::destroy() {
    World& w = world();
    spark<EBulletHit>("sprGuardianBulletHit");
    snd_play(w, kSndBigOrbBurst);
    w.create<PortalClear>(x, y);
    if (w.exists<Nothing>()) {
        w.with<HalvoraxStatue>([&](HalvoraxStatue& s) {
            if (point_distance(x, y, s.x, s.y) <= 32) s.instance_destroy(false);
        });
    }
    if (w.collision_point(x, y, Floor::static_type())) scrDrop(*this, 50, 0);
    const GameCont* gc = game_cont(w);
    // Orbs in a ring: 7, and one more for each loop; without a GameCont, 7. It is a double, so 360
    // / n keeps its fraction: 360 / 7 is about 51.4 degrees, where whole numbers would give 51 and
    // leave a gap.
    const double n = 7 + (gc ? gc->loops : 0);
    double angle = w.rand.random(360);
    // `angle` runs on from ring to ring, but each ring adds a full turn, so the four rings share
    // the same rays: 28 orbs on 7 rays at loop 0.
    for (const double spd : {2.0, 2.5, 3.0, 3.5}) {
        for (int i = 0; i < n; ++i) {
            auto* orb = w.create<GuardianBullet>(x, y);
            orb->fly();
            orb->motion_add(angle, spd);
            orb->image_angle = angle;
            orb->team = team;
            orb->hit_id = hit_id;
            angle += 360 / n;
        }
    }
    view_shake(w, 5);
}

// ---- MomProjectile.

void MomProjectile::create() {
    projectile::create();
    typ = projectile_kind::destroyed;
    sprite_index = sprite_of(world(), "sprMomProjectile");
}

void MomProjectile::step() {
    World& w = world();
    // Runs each step, so the trail is as long as the flight; the offset of up to 2 either way
    // keeps the clouds from lying on one line.
    auto* g = w.create<ToxicGas>(x + w.rand.random_range(-2, 2), y + w.rand.random_range(-2, 2));
    g->team = team;
}

void MomProjectile::on_hitme(hitme& t) {
    if (!other_side(t) || t.inframes > 0) return;
    instance_destroy();
    hurt_sound(t);
    t.inframes = 5;
    if (t.is<Player>()) t.last_hit = hit_id;
    hurt(t, 5);
    view_shake(world(), 1);
}

void MomProjectile::destroy() {
    World& w = world();
    w.create<PortalClear>(x, y);
    // The clouds all start on one point and carry the team and hit_id the shot has at its end.
    for (int i = 0; i < 25; ++i) {
        auto* g = w.create<ToxicGas>(x, y);
        g->team = team;
        g->hit_id = hit_id;
    }
}

} // namespace hvx
