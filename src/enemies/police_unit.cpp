/*
 * Holds what the police units share, with each unit's differences read from the constants its
 * row() returns. start() builds the unit, police_motion() moves it and fills its `freeze` meter,
 * and alarm() hands clock 1 to the unit's tick() and clock 2 to its attack(). The tick blocks are
 * pieces those ticks combine: sighting, approach, wandering and grenades, linked by the last seen
 * spot in `lastx` and `lasty`. On death, die() drops loot and then alerts the other police and the
 * van triggers.
 */
#include "enemies/police_unit.h"

#include "core/progress.h"
#include "core/uber_cont.h"
#include "enemies/grunts.h"
#include "enemies/police_control.h"
#include "enemies/looks.h"
#include "enemies/police.h"
#include "enemies/shielders.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/player.h"
#include "projectiles/grenades.h"
#include "world/drops.h"

namespace hvx {

namespace {

namespace snd {
// Under water every unit sounds as the flooded area's enemies do.
constexpr SoundId water_hurt = 701, water_dead = 696;
} // namespace snd

// Despite its name `freeze` is a meter that grows: meter() feeds it as well, and approach_walk()
// compares it with kPoliceReady. Waking a unit means filling it in one go.
template <class T> void wake(World& w, double add) {
    w.with<T>([&](T& u) { u.freeze += add; });
}

} // namespace

void count_rogue_kill(World& w) {
    const Player* first = w.first<Player>();
    // Only the first player's race counts, whoever made the kill. With no UberCont or no slot for
    // the race, nothing is recorded.
    if (!first || first->race != character::rogue) return;
    if (UberCont* uc = uber(w))
        if (double* n = progress_slot(uc->ctot_uniq, character::rogue)) *n += 1;
}

void PoliceUnit::start() {
    World& w = world();
    const PoliceRow& k = row();
    PoliceVoice v = k.voice;
    male = 1;
    // The coin is tossed only for rows with a female voice; the others draw no random number here.
    if (k.female && w.rand.irandom(1) == 1) {
        male = 0;
        v = *k.female;
    }
    // A copy, because the row is constant: the chosen voice's sounds must be in it before
    // create_with() reads it.
    EnemyRow e = k.enemy;
    e.sounds.hurt = v.hurt;
    e.sounds.dead = v.dead;
    e.wet = EnemySounds{.hurt = snd::water_hurt, .dead = snd::water_dead};
    auto voice = [&] {
        if (k.quiet_voice) snd_play_hit(*this, v.spawn, 0.2);
        else snd_play_hit_big(*this, v.spawn, 0.2);
    };
    if (k.voice_first) voice();
    create_with(e);
    team = team::police;
    gunangle = r(360);
    wkick = 0;
    angle = 0;
    if (!k.voice_first) voice();
    walk = k.walk;
    freeze = k.freeze;
    alarm_[1] = k.first_tick > 0 ? k.first_tick : 30 + r(15);
    const Player* first = w.first<Player>();
    // Starts at the first player's position, so a grenade can be aimed before any sighting. With
    // no player it is the unit's own position, which fails the 64 px test for a throw.
    lastx = first ? first->x : x;
    lasty = first ? first->y : y;
}

void PoliceUnit::meter() {
    const Player* p = world().first<Player>();
    if (!p) return;
    // Reads the first player, not the target. For a row without `ready_fills`, a moving player
    // with can_shoot at 0 adds 4 a call; with can_shoot at 1 and the player still, an unhurt unit
    // gains nothing.
    if (p->speed > 0 || hp < max_hp) freeze += 1;
    if (row().ready_fills ? p->can_shoot == 1 : p->can_shoot == 0) freeze += 3;
}

void PoliceUnit::police_motion() {
    motion_step(0.8, row().cap);
    meter();
}

void PoliceUnit::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) attack();
    else enemy::alarm(n);
}

// ---------------------------------------------------------------- tick blocks

void PoliceUnit::face_aim() { right = (gunangle > 0 && gunangle < 90) || gunangle > 270 ? 1 : -1; }

// With no sideways speed the unit faces left.
void PoliceUnit::face_motion_elite() { right = hspeed > 0 ? 1 : -1; }

void PoliceUnit::sight_update(const Player& t, bool elite) {
    // Has to come first, since face_aim() reads the new `gunangle`.
    aim(t);
    if (elite) face_aim();
    else face(t);
    lastx = t.x;
    lasty = t.y;
}

void PoliceUnit::approach_walk(const Player& t, double near, double s1, double s2) {
    // With `near` at 48, a target 60 px off is approached and one at 40 is fled.
    const double dir = dist(t) > near ? toward(t) + pm(s1) : away(t) + pm(s2);
    walk_to(dir, 10 + r(10));
    // A unit whose meter is not full yet waits longer before its next decision.
    if (freeze < kPoliceReady) alarm_[1] += r(30);
}

void PoliceUnit::idle_wander() {
    motion_add(r(360), 0.4);
    walk = 20 + r(10);
    // Takes the heading after the push, so the gun follows the real motion, leftover speed
    // included. elite_wander() instead aims at the angle it rolled.
    gunangle = direction;
    face_motion();
}

void PoliceUnit::idle_wander_rearm() {
    idle_wander();
    alarm_[1] = walk + 10 + r(30);
}

void PoliceUnit::elite_wander() {
    gunangle = r(360);
    walk = 20 + r(10);
    motion_add(gunangle, 0.4);
    face_motion_elite();
}

void PoliceUnit::elite_wander_rearm() {
    elite_wander();
    alarm_[1] = walk + 10 + r(30);
}

bool PoliceUnit::grenade_at_last_spot(const Player& t) {
    // Each grenade in play lowers the chance: one in 5 with none, one in 11 with two.
    const double odds = 5 + 3 * world().count<PopoNade>();
    if (!one_in(odds) || grenades <= 0 || !ready()) return false;
    // The target must be near the remembered spot and the spot far enough from the unit; failing
    // that, one throw in 12 still goes ahead.
    const bool spot = point_distance(lastx, lasty, t.x, t.y) < 96 && point_distance(lastx, lasty, x, y) > 64;
    if (!spot && !one_in(12)) return false;
    throw_grenade(voiced(449, 88), false);
    return true;
}

void PoliceUnit::throw_grenade(SoundId voice, bool big) {
    // The count is not checked here, so a caller that wants it respected must test it first.
    grenades -= 1;
    gunangle = point_direction(x, y, lastx, lasty);
    if (big) snd_play_hit_big(*this, voice, 0.2);
    else snd_play(world(), voice);
    wkick = 8;
    shot<PopoNade>(gunangle + pm(10), 10);
}

// ---------------------------------------------------------------- death

void PoliceUnit::die() {
    scrDrop(*this, row().drop, 0);
    enemy::destroy();
    signal();
}

void PoliceUnit::signal() {
    World& w = world();
    // A value with no case here wakes nobody, while the van triggers are still armed below.
    switch (row().wakes) {
    case PoliceWake::squad:
        wake<Grunt>(w, 100), wake<Shielder>(w, 100), wake<Inspector>(w, 100);
        break;
    case PoliceWake::elite_grunt:
        wake<Grunt>(w, 100), wake<Shielder>(w, 100), wake<Inspector>(w, 101);
        wake<EliteGrunt>(w, 100), wake<EliteInspector>(w, 100), wake<EliteShielder>(w, 100);
        break;
    case PoliceWake::everyone:
        wake<Grunt>(w, 100), wake<Shielder>(w, 100), wake<Inspector>(w, 100);
        wake<EliteGrunt>(w, 100), wake<EliteInspector>(w, 100), wake<EliteShielder>(w, 100);
        break;
    }
    arm_van_triggers(w);
    if (row().rogue_stat) count_rogue_kill(w);
    if (flooded(w)) bubble_pop(*this);
}

// ---------------------------------------------------------------- drawing

void PoliceUnit::draw() {
    World& w = world();
    Renderer* rd = w.renderer;
    if (!rd) return;
    draw_under(*rd);
    // An aim in the upper half, such as 90, puts the weapon behind the body; one such as 270 puts
    // it in front. Exactly one of the two calls runs.
    if (gunangle <= 180) draw_weapon(*rd);
    draw_facing(*this, right, angle);
    if (gunangle > 180) draw_weapon(*rd);
    if (flooded(w))
        for (int i = 0; i < row().bubbles; ++i) draw_bubble(*this);
}

void PoliceUnit::draw_weapon(Renderer&) { draw_gun(sprite_named(world(), row().gun), 0); }

} // namespace hvx
