/*
 * Drives two officers who fight with a force field as well as weapons. Their tick() methods decide
 * at intervals whether `control` is on and whether to attack, walk or throw; the frame handlers
 * apply the field for as long as the flag stays at 1. Both rely on PoliceUnit for creation,
 * aiming, walking, grenades and death, and hand it their constants through row(). The elite's
 * strike is split over three alarms: tick() warns and arms alarm 2, attack() swings and arms alarm
 * 0, and that brings the baton back.
 */
#include "enemies/police_control.h"

#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/allies.h"
#include "player/player.h"
#include "projectiles/arcs.h"
#include "projectiles/beams.h"
#include "projectiles/grenades.h"
#include "projectiles/pellets.h"
#include "projectiles/recoil.h"
#include "world/fx.h"

namespace hvx {

HVX_REGISTER(Inspector)
HVX_FIELDS(Inspector, t) {
    police_fields(t);
    police_last_seen(t);
    t.flag("male", &Inspector::male).whole("grenades", &Inspector::grenades, 0, 4).flag("control", &Inspector::control);
}
HVX_REGISTER(EliteInspector)
HVX_FIELDS(EliteInspector, t) {
    police_fields(t);
    police_last_seen(t);
    // Its last throws may take the count below 0.
    t.whole("grenades", &EliteInspector::grenades, -kAnyNumber, 5)
        .flag("control", &EliteInspector::control)
        .number("wepangle", &EliteInspector::wepangle, -140, 140)
        .number("wepflip", &EliteInspector::wepflip, -1, 1);
}

namespace {

// The spawn voice, hurt and death sounds.
namespace voice {
constexpr PoliceVoice inspector{.spawn = 75, .hurt = 643, .dead = 744};
constexpr PoliceVoice inspector_f{.spawn = 63, .hurt = 221, .dead = 125};
constexpr PoliceVoice elite_inspector{.spawn = 105, .hurt = 587, .dead = 586};
} // namespace voice

namespace snd {
constexpr SoundId slug = 448, control_off = 121, control_off_f = 248, control_on = 14, control_on_f = 102;
constexpr SoundId elite_switch = 585, elite_on = 584, warn = 139, swing = 109;
} // namespace snd

constexpr PoliceRow kInspector{
    .enemy = {.hp = 10,
              .sprites = {.idle = "sprInspectorIdle",
                          .walk = "sprInspectorWalk",
                          .hurt = "sprInspectorHurt",
                          .dead = "sprInspectorDead"}},
    .drop = 20,
    .cap = 3,
    .voice = voice::inspector,
    .female = voice::inspector_f,
    .gun = "sprPopoSlugger",
};

// No female voice is given, so start() leaves `male` at 1. `ready_fills` turns round the test in
// meter(): the faster gain comes while the first player's can_shoot is 1, not 0.
constexpr PoliceRow kEliteInspector{
    .enemy = {.hp = 40,
              .sprites = {.idle = "sprEliteInspectorIdle",
                          .walk = "sprEliteInspectorWalk",
                          .hurt = "sprEliteInspectorHurt",
                          .dead = "sprEliteInspectorDead"}},
    .drop = 20,
    .walk = 30,
    .cap = 3.5,
    .voice = voice::elite_inspector,
    .gun = "sprEnergyBaton",
    .wakes = PoliceWake::everyone,
    .rogue_stat = true,
    .ready_fills = true,
};

// Every instance of T within `reach` of (x, y) is drawn `by` px toward it.
template <class T> void pull(World& w, const Instance& from, double reach, double by) {
    // Distance runs between the two origins and the edge counts as inside. The move goes through
    // nudge_free(), so the field cannot drag anything into a solid.
    w.with<T>([&](T& p) {
        if (point_distance(p.x, p.y, from.x, from.y) <= reach)
            nudge_free(p, point_direction(p.x, p.y, from.x, from.y), by);
    });
}

void control_aura(const Instance& e, Renderer& rd, double right) {
    const double aura = sprite_named(e.world(), "sprInspectorControl");
    // A negative index means no such sprite was found, and nothing is drawn.
    if (aura >= 0) rd.draw_sprite_ext(static_cast<int>(aura), e.image_index, e.x, e.y, right, 1, 0, c_white, 1);
}

} // namespace

void nudge_free(Instance& i, double dir, double by) {
    World& w = i.world();
    const double dx = lengthdir_x(by, dir), dy = lengthdir_y(by, dir);
    // The axes are tried one after the other, y from the x already reached. A diagonal push
    // against a wall thus slides along it, and the second test covers the corner.
    if (w.place_free(i, i.x + dx, i.y)) i.x += dx;
    if (w.place_free(i, i.x, i.y + dy)) i.y += dy;
}

// ---------------------------------------------------------------- Inspector

const PoliceRow& Inspector::row() const { return kInspector; }

void Inspector::create() {
    start();
    grenades = 4;
    control = 0;
}

void Inspector::tick() {
    World& w = world();
    alarm_[1] = 20 + r(20);
    // Control lasts one tick at a time.
    const bool was = control != 0;
    // Cleared first, so the field stays on only if this tick turns it on again. `was` keeps the
    // old state for the sounds at the end.
    control = 0;
    scrTarget(*this);
    if (const Player* t = target_player()) {
        // Comes before the sight test: the field can start through walls, and a tick that starts
        // it neither aims nor fires.
        if (one_in(3) && ready()) {
            control = 1;
        } else if (in_sight(*t)) {
            // Must precede the shot, which leaves along the `gunangle` set here; it also records
            // the spot a later grenade is thrown at.
            sight_update(*t, false);
            if (one_in(2) && ready()) {
                snd_play(w, snd::slug);
                shot<PopoSlug>(gunangle + pm(6), 16);
                view_shake(w, 3);
                wkick = 8;
                alarm_[1] = 20 + r(10);
            } else {
                // Beyond 48 px it closes in, at 48 or nearer it backs away.
                approach_walk(*t, 48, 25, 25);
            }
        } else if (one_in(4)) {
            idle_wander();
        } else {
            grenade_at_last_spot(*t);
        }
    } else if (one_in(10)) {
        idle_wander_rearm();
    }
    // Only a change is heard: a field renewed by two ticks running plays neither sound. Losing the
    // target also ends it, with the off sound.
    if (was && control == 0) snd_play(w, voiced(snd::control_off, snd::control_off_f));
    if (!was && control != 0) snd_play(w, voiced(snd::control_on, snd::control_on_f));
}

void Inspector::user(int n) {
    if (n != 0) return;
    police_motion();
    // The pull repeats at 1 px a call until a later tick clears `control`.
    if (control == 1) pull<Player>(world(), *this, kReach, kPull);
}

void Inspector::draw_under(Renderer& rd) {
    if (control == 1) control_aura(*this, rd, right);
}

// ---------------------------------------------------------------- EliteInspector

const PoliceRow& EliteInspector::row() const { return kEliteInspector; }

void EliteInspector::create() {
    start();
    grenades = 5;
    control = 0;
    // The baton starts on a random side of the aim, 140 degrees off it.
    wepangle = 140 * world().rand.choose({-1.0, 1.0});
    wepflip = 1;
}

void EliteInspector::step() {
    enemy::step();
    police_motion();
    // Movement and the readiness meter run on every step; what follows is the field alone.
    if (control != 1) return;
    World& w = world();
    push_shots();
    pull<Player>(w, *this, kReach, kPull);
    pull<Ally>(w, *this, kReach, kPull);
}

// Every foreign shot in the level but the enemy lasers, whatever its distance.
void EliteInspector::push_shots() {
    world().with<projectile>([&](projectile& s) {
        // The direction runs from the officer to the shot, so each is pushed outward by 2 px a
        // step, and a solid in the way stops it. Shots of its own team pass untouched.
        if (s.team != team && !s.is<EnemyLaser>()) nudge_free(s, point_direction(x, y, s.x, s.y), kPull);
    });
}

void EliteInspector::alarm(int n) {
    if (n == 0) wepangle = -wepangle; // the baton swings back
    else PoliceUnit::alarm(n);
}

void EliteInspector::tick() {
    World& w = world();
    alarm_[1] = 20 + r(10);
    // Unlike the Inspector's, this field survives a tick unless the roll ends it, and it holds
    // even when the target is lost. The roll further down may switch it on again in the same tick.
    if (control != 0) {
        if (one_in(2)) control = 0;
        snd_play_hit_big(*this, snd::elite_switch, 0.2);
    }
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (one_in(10)) elite_wander_rearm();
        return;
    }
    if (one_in(2) && ready()) {
        control = 1;
        alarm_[1] += 10;
        snd_play_hit_big(*this, snd::elite_on, 0.2);
    }
    if (in_sight(*t)) {
        aim(*t);
        face_motion_elite();
        lastx = t->x;
        lasty = t->y;
        // Within 64 px it stops and warns. Alarm 2 reaches attack() 5 frames later through
        // PoliceUnit::alarm(), and the next tick is put off by as many.
        if (r(3) < 2 && ready() && dist(*t) < 64) {
            alarm_[2] = 5;
            alarm_[1] += 5;
            w.create<HitWarning>(x, y);
            snd_play_hit_big(*this, snd::warn, 0.2);
            walk = 0;
        } else {
            const double dir = toward(*t) + pm(20);
            walk_to(dir, 30 + r(10));
            // Halved so that it soon looks again whether it is near enough to strike: a wait of 24
            // becomes 12.
            alarm_[1] /= 2;
        }
    } else if (r(3) < 2) {
        elite_wander();
    } else {
        // Grenades already in play make another less likely: one in 3 with none, one in 9 with
        // two.
        const double odds = 3 + 3 * w.count<PopoNade>();
        // The throw goes to the last seen spot, so the target must still be within 160 px of it.
        // The spot must also be over 64 px away, which keeps the blast from landing at the
        // officer's own feet.
        const bool aimed = one_in(odds) && grenades > 0 && ready() && dist(*t) < 160 &&
                           point_distance(lastx, lasty, t->x, t->y) < 160 &&
                           point_distance(lastx, lasty, x, y) > 64;
        // Now and then one more, grenades or not.
        if (aimed || one_in(8)) throw_grenade(snd::warn, true);
    }
}

// The target may have died since the warning: the swing keeps the old aim.
void EliteInspector::attack() {
    alarm_[0] = 10;
    // Flipped here and again by alarm 0 ten frames later: 140 becomes -140, then 140 once more.
    wepangle = -wepangle;
    if (const Player* t = target_player()) gunangle = toward(*t);
    motion_add(gunangle, 6);
    snd_play_hit_big(*this, snd::swing, 0.2);
    auto& slash = shot<EnemySlash>(gunangle, 2);
    // The slash is created first and then given the police look, angle and damage in place of its
    // own.
    slash.sprite_index = sprite_named(world(), "sprPopoSlash");
    slash.image_angle = gunangle;
    slash.damage = 5;
    alarm_[1] = 15 + r(5);
}

void EliteInspector::draw_under(Renderer& rd) {
    if (control == 1) control_aura(*this, rd, right);
}

void EliteInspector::draw_weapon(Renderer& rd) {
    const double baton = sprite_named(world(), row().gun);
    // With an aim of 0 and `wepangle` at 140 the baton points to 140, so flipping the sign sweeps
    // it across the aim.
    if (baton >= 0)
        rd.draw_sprite_ext(static_cast<int>(baton), 0, x, y, 1, wepflip, gunangle + wepangle, c_white, image_alpha);
}

} // namespace hvx
