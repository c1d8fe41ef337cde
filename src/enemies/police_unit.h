#pragma once
// What the six police units share: their figures row, the freeze meter
// that holds them back until the player acts, the common blocks of their
// decision ticks, the death signal through which they wake one another and
// arm the van triggers, and their drawing. Team 3; they never bite and
// drop no rads.
#include "enemies/enemy.h"

#include <optional>

namespace hvx {

class Player;
class Renderer;

struct PoliceVoice {
    SoundId spawn = -1, hurt = -1, dead = -1;
};

// Whom a unit's death wakes (+100 on the meter).
enum class PoliceWake {
    squad,       // the plain Grunts, Shielders and Inspectors
    elite_grunt, // those and the elites; Inspectors get 101
    everyone,    // all six kinds
};

struct PoliceRow {
    EnemyRow enemy; // health and sprites
    double drop = 20;       // the death drop's pickup chance
    double walk = 0;        // thrust frames at creation
    double first_tick = 0;  // the first decision; 0: 30 + r(15)
    double freeze = 0;      // the meter at creation
    double cap = 3;         // the speed cap of the motion step
    PoliceVoice voice;
    std::optional<PoliceVoice> female = std::nullopt; // one unit in two
    const char* gun = "";
    PoliceWake wakes = PoliceWake::squad;
    bool rogue_stat = false;  // its death counts for character 12
    bool voice_first = false; // the spawn voice before the base's creation
    bool quiet_voice = false; // the spawn voice at the normal range
    bool ready_fills = false; // the meter fills while the player can shoot, not while it reloads
    int bubbles = 1;          // bubbles drawn over it under water
};

// ROGUE's own statistic, police kills, when the first player is ROGUE.
void count_rogue_kill(World& w);

// A meter above this lets a unit fire, throw, dodge or switch control on.
inline constexpr double kPoliceReady = 40;

// Not an object type of its own: each unit names enemy as its parent.
class PoliceUnit : public enemy {
public:
    double freeze = 0; // the meter; it only rises
    double male = 1;   // the voice set
    double lastx = 0, lasty = 0; // where the target was last seen
    double grenades = 0;
    double angle = 0; // the body's drawn rotation

    bool ready() const { return freeze > kPoliceReady; }
    // Reads the first player only: +1 while it moves or this unit is hurt,
    // +3 while it reloads (or, for the kinds that fill while it is ready,
    // while it can shoot).
    void meter();
    // The motion step at the unit's cap, then the meter.
    void police_motion();

    // Alarm 1 the decision tick, alarm 2 the attack it ordered.
    void alarm(int n) override;
    void draw() override;

protected:
    virtual const PoliceRow& row() const = 0;
    virtual void tick() = 0;
    // A burst's next shot, or the baton's swing.
    virtual void attack() {}
    // The row, team 3, a random aim, the voices, the first tick.
    void start();
    // The death drop, the base's bookkeeping and the death signal.
    void die();

    // ---- The common blocks of the decision ticks.
    // Right when aiming into the right half (the elites' facing).
    void face_aim();
    // Right only while moving right: a standing elite turns left.
    void face_motion_elite();
    // Aim, face, and remember where the target stood.
    void sight_update(const Player& t, bool elite);
    // Toward the target when it is farther than `near`, else away.
    void approach_walk(const Player& t, double near, double s1, double s2);
    void idle_wander();
    void idle_wander_rearm();
    void elite_wander();
    void elite_wander_rearm();
    // A police grenade at the last seen spot, on the Grunt's and the
    // Inspector's terms; true when it was thrown.
    bool grenade_at_last_spot(const Player& t);
    void throw_grenade(SoundId voice, bool big);
    // The female voice where the unit has one.
    SoundId voiced(SoundId male_snd, SoundId female_snd) const { return male > 0.5 ? male_snd : female_snd; }

    // ---- Drawing: what lies under the unit, and its gun.
    virtual void draw_under(Renderer&) {}
    virtual void draw_weapon(Renderer& r);

private:
    void signal();
};

// The fields every unit declares; a kind adds its own after.
template <class T> FieldTable<T>& police_fields(FieldTable<T>& t) {
    return t.number("freeze", &T::freeze).number("angle", &T::angle);
}
template <class T> FieldTable<T>& police_last_seen(FieldTable<T>& t) {
    return t.number("lastx", &T::lastx).number("lasty", &T::lasty);
}

} // namespace hvx
