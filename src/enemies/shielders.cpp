/*
 * Runs two armoured shooters and the shields they raise. A decision picks between a burst of
 * shots, a shield and a walk. The shield is an instance of its own, tied to its owner by the
 * `creator` id: it holds the owner in place, turns or destroys foreign shots, and fades after a
 * timed stand. The elite shield also moves its owner elsewhere when its time is up. An owner's
 * death makes its shields fade early.
 */
#include "enemies/shielders.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/plasma.h"
#include "run/tiles.h"
#include "world/fx.h"

namespace hvx {

HVX_REGISTER(Shielder)
HVX_FIELDS(Shielder, t) {
    police_fields(t);
    t.flag("male", &Shielder::male);
}
HVX_REGISTER(EliteShielder)
HVX_FIELDS(EliteShielder, t) { police_fields(t); }

HVX_REGISTER(PopoShield)
HVX_FIELDS(PopoShield, t) { t.number("creator", &PopoShield::creator).number("team", &PopoShield::team, 0, 3); }
HVX_COLLISION(PopoShield, projectile, on_projectile)
HVX_COLLISION(PopoShield, hitme, on_hitme)
HVX_REGISTER(EliteShield)
HVX_FIELDS(EliteShield, t) { t.number("creator", &EliteShield::creator).number("team", &EliteShield::team, 0, 3); }
HVX_COLLISION(EliteShield, projectile, on_projectile)
HVX_COLLISION(EliteShield, hitme, on_hitme)

namespace {

// The spawn voice, hurt and death sounds.
namespace voice {
constexpr PoliceVoice shielder{.spawn = 9, .hurt = 787, .dead = 1004};
constexpr PoliceVoice shielder_f{.spawn = 94, .hurt = 1057, .dead = 1037};
constexpr PoliceVoice elite_shielder{.spawn = 1040, .hurt = 143, .dead = 1041};
} // namespace voice

namespace snd {
constexpr SoundId shot = 448, shield_voice = 1075, shield_voice_f = 34, elite_shield = 602, plasma = 609;
constexpr SoundId shield_up = 159, shield_hit = 591, teleport = 603;
} // namespace snd

constexpr PoliceRow kShielder{
    .enemy = {.hp = 50,
              .sprites = {.idle = "sprShielderIdle",
                          .walk = "sprShielderWalk",
                          .hurt = "sprShielderHurt",
                          .dead = "sprShielderDead"}},
    .drop = 20,
    .freeze = 20,
    .cap = 3.5,
    .voice = voice::shielder,
    .female = voice::shielder_f,
    .gun = "sprPopoHeavyGun",
};

constexpr PoliceRow kEliteShielder{
    .enemy = {.hp = 100,
              .sprites = {.idle = "sprEliteShielderIdle",
                          .walk = "sprEliteShielderWalk",
                          .hurt = "sprEliteShielderHurt",
                          .dead = "sprEliteShielderDead"}},
    .drop = 20,
    .walk = 30,
    .freeze = 20,
    .cap = 3.5,
    .voice = voice::elite_shielder,
    .gun = "sprPopoPlasmaMinigun",
    .quiet_voice = true,
};

// Stands still behind a fresh shield.
template <class S> void raise_shield(PoliceUnit& u) {
    // The owner is set after `create` has run, since the shield's own `create` resets `creator` to
    // `noone`.
    u.world().create<S>(u.x, u.y)->creator = u.id;
    u.speed = 0;
    u.walk = 0;
}

template <class S> void drop_shields(World& w, InstId owner, bool cancel_teleport) {
    w.with<S>([&](S& s) {
        // Matched by owner, so the shields of other units stay up.
        if (s.creator != owner) return;
        // The elite's alarm would otherwise still play the teleport sound for a dead owner.
        if (cancel_teleport) s.alarm_[0] = -1;
        s.vanish();
    });
}

} // namespace

// ---------------------------------------------------------------- Shielder

const PoliceRow& Shielder::row() const { return kShielder; }

void Shielder::create() {
    start();
    ammo = 10;
}

void Shielder::tick() {
    World& w = world();
    alarm_[1] = 15 + r(5);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (one_in(10)) idle_wander_rearm();
        return;
    }
    if (in_sight(*t)) {
        aim(*t);
        face(*t);
        if (one_in(2) && ready() && w.distance_to_object(*this, *t) <= 250) {
            // Eight shots 3 frames apart from frame 2 end at 2 + 7 * 3 = 23, well before the next
            // decision at 50.
            ammo = 8;
            alarm_[2] = 2;
            alarm_[1] = 50;
        } else if (one_in(3)) {
            raise();
            // Longer than the shield's 60 frames, so the unit does not decide again while it
            // stands.
            alarm_[1] = 85;
        } else {
            approach_walk(*t, 64, 25, 45);
        }
    } else if (one_in(3)) {
        idle_wander();
    } else if (ready() && one_in(4) && dist(*t) < 96) {
        snd_play(w, voiced(snd::shield_voice, snd::shield_voice_f));
        raise();
        alarm_[1] = 75;
    }
}

void Shielder::raise() { raise_shield<PopoShield>(*this); }

void Shielder::attack() {
    World& w = world();
    // Touching any such shield, not just its own, ends the burst, because alarm 2 is not armed
    // again. Rounds left over do not matter: the next burst reloads.
    if (ammo <= 0 || w.place_meeting(*this, x, y, PopoShield::static_type())) return;
    snd_play(w, snd::shot);
    wkick = 5;
    motion_add(gunangle + 180, 0.5);
    shot<ROVUBullet>(gunangle + pm(10), 8);
    alarm_[2] = 3;
    ammo -= 1;
}

void Shielder::user(int n) {
    if (n == 0) police_motion();
}

void Shielder::destroy() {
    die();
    drop_shields<PopoShield>(world(), id, false);
}

// ---------------------------------------------------------------- EliteShielder

const PoliceRow& EliteShielder::row() const { return kEliteShielder; }

void EliteShielder::create() {
    start();
    ammo = 10;
}

void EliteShielder::step() {
    enemy::step();
    police_motion();
}

void EliteShielder::user(int n) {
    if (n == 0) police_motion();
}

void EliteShielder::tick() {
    alarm_[1] = 15 + r(5);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) return;
    if (in_sight(*t)) {
        aim(*t);
        face_aim();
        if (r(4) < 3 && ready() && dist(*t) < 150) {
            ammo = 6;
            alarm_[2] = 5;
            // The sixth shot would come at 5 + 5 * 4 = 25, so the next decision falls inside the
            // burst and may aim again or reload.
            alarm_[1] = 20;
        } else if (one_in(3)) {
            raise();
            alarm_[1] = 85;
        } else {
            speed = 0.4;
            walk = 10 + r(10);
            // Below `kPoliceReady` the next decision is put off by up to 30 frames more.
            if (freeze < kPoliceReady) alarm_[1] += r(30);
            direction = dist(*t) > 64 ? toward(*t) + pm(25) : away(*t) + pm(45);
        }
    } else if (one_in(3)) {
        elite_wander();
    } else if (ready() && one_in(4)) {
        raise();
        alarm_[1] = 75;
    } else if (one_in(10)) {
        elite_wander_rearm();
    }
}

void EliteShielder::raise() {
    snd_play_hit_big(*this, snd::elite_shield, 0.2);
    raise_shield<EliteShield>(*this);
}

void EliteShielder::attack() {
    // There is no shield test here, so rounds left when the shield goes up are still fired from
    // behind it.
    if (ammo <= 0) return;
    snd_play_hit_big(*this, snd::plasma, 0.2);
    wkick = 8;
    motion_add(gunangle + 180, 0.5);
    shot<PopoPlasma>(gunangle + pm(10), 1.5);
    alarm_[2] = 4;
    ammo -= 1;
}

void EliteShielder::destroy() {
    die();
    drop_shields<EliteShield>(world(), id, true);
}

// ---------------------------------------------------------------- the shields

bool ShieldBody::vanishing() const { return sprite_index == sprite_named(world(), rules().vanish); }

void ShieldBody::vanish() {
    // `PopoShield::endStep` calls this on each step once the owner is gone. Without the guard the
    // fade would restart each time and never reach its end.
    if (vanishing()) return;
    sprite_index = sprite_named(world(), rules().vanish);
    image_index = 0;
    image_speed = 0.4;
}

void ShieldBody::raise_here() {
    team = 3;
    creator = noone;
    sprite_index = sprite_named(world(), rules().raise);
    image_index = 0;
    image_speed = 0.4;
}

void ShieldBody::animationEnd() {
    // The end of the fade removes the shield, while the end of the rise below freezes it on its
    // last frame: a sprite of 5 frames stops at index 4.
    if (vanishing()) {
        gone();
        instance_destroy();
        return;
    }
    const SpriteInfo* s = sprite_at(world().sprites, sprite_index);
    image_index = s ? s->frames - 1 : 0;
    image_speed = 0;
}

void ShieldBody::on_projectile(projectile& o) {
    if (!raised() || o.team == team) return;
    World& w = world();
    if (o.typ == projectile_kind::deflected) {
        // Taking the shield's team turns the shot against its own side and makes the test above
        // skip it on the next contact. Speed is kept: a shot right of the centre leaves to the
        // right.
        o.team = team;
        o.direction = point_direction(x, y, o.x, o.y);
        o.image_angle = o.direction;
        w.create<Deflect>(o.x, o.y)->image_angle = o.image_angle;
        o.hit_id = sprite_named(w, rules().owner);
    } else if (o.typ == projectile_kind::destroyed) {
        o.instance_destroy();
    }
    // Heard for a foreign shot of any other kind too, which passes through unchanged.
    snd_play(w, snd::shield_hit);
}

void ShieldBody::on_hitme(hitme& o) {
    // Only the heading changes, so a foreign body keeps its speed and slides off outward.
    if (raised() && o.team != team) o.direction = point_direction(x, y, o.x, o.y);
}

const ShieldBody::Rules& PopoShield::rules() const {
    static constexpr Rules r{"sprPopoShield", "sprShielderShieldDisappear", "sprShielderIdle"};
    return r;
}

void PopoShield::create() {
    snd_play(world(), snd::shield_up);
    raise_here();
    alarm_[0] = 60;
}

// A push on its creator lasts only until here.
void PopoShield::endStep() {
    // Holds the owner through the fade as well, until the shield is destroyed.
    if (Instance* c = world().find(creator)) {
        c->x = x;
        c->y = y;
    } else {
        vanish();
    }
}

void PopoShield::alarm(int n) {
    if (n == 0) vanish();
}

void PopoShield::gone() {
    // Delays the next decision of all units of this kind in the world, not just the owner's.
    world().with<Shielder>([](Shielder& s) { s.alarm_[1] += 20; });
}

const ShieldBody::Rules& EliteShield::rules() const {
    static constexpr Rules r{"sprEliteShield", "sprEliteShielderShieldDisappear", "sprEliteShielderIdle"};
    return r;
}

void EliteShield::create() {
    raise_here();
    alarm_[0] = 60;
}

void EliteShield::endStep() {
    // Once the teleport is done or cancelled the alarm is no longer positive, and the hold must
    // end: it would drag the owner straight back.
    if (!(alarm_[0] > 0)) return;
    if (Instance* c = world().find(creator)) {
        c->x = x;
        c->y = y;
    }
}

void EliteShield::alarm(int n) {
    if (n != 0) return;
    if (enemy* owner = world().find_as<enemy>(creator)) teleport(*owner);
    snd_play(world(), snd::teleport);
    vanish();
    // Keeps `endStep` from holding the owner during the fade.
    alarm_[0] = -1;
}

// To a floor 120 to 300 px away; with no floor in reach of any draw, the
// one nearest the last.
void EliteShield::teleport(enemy& owner) {
    World& w = world();
    auto candidate = [&](double& cx, double& cy) {
        const double d = 120 + w.rand.random(180), dir = w.rand.random(360);
        cx = owner.x + lengthdir_x(d, dir);
        cy = owner.y + lengthdir_y(d, dir);
    };
    double cx = 0, cy = 0;
    candidate(cx, cy);
    // One draw has been made already, so this allows up to `kRedraws` more.
    for (int i = 0; i < kRedraws && !w.place_meeting(owner, cx, cy, Floor::static_type()); ++i) candidate(cx, cy);
    if (const Floor* f = w.nearest<Floor>(cx, cy)) {
        // Half a floor cell, to stand at its centre: a floor at (64, 96) puts the owner at (80,
        // 112).
        owner.x = f->x + 16;
        owner.y = f->y + 16;
    }
    // Replaces what the raise left: of 85 frames, 25 remain after the shield's 60.
    owner.alarm_[1] = 30;
}

} // namespace hvx
