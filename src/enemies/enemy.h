#pragma once
// The enemy base: what every enemy and boss shares. Health scaled by the
// loop and the run's rules, the upkeep of each owner step, the death
// bookkeeping and the contacts. Each kind adds its stats, its decision
// tick (alarm 1), its attacks (mostly alarm 2) and its motion (user event 0),
// written in the vocabulary below.
#include "engine/data/buffer.h"
#include "engine/fields.h"
#include "player/hitme.h"
#include "projectiles/projectile.h"

#include <string_view>

namespace hvx {

class Player;
class Wall;
class prop;
class chestprop;

// The fields an enemy adds to the damageable base. Apart, so that a kind
// that is no enemy for a while (a burrowed maggot) can carry them along.
struct EnemyFields {
    double meleedamage = 0; // contact damage to a touching player
    double walk = 0;        // frames of thrust left
    double ammo = 0;        // shots left in a burst
    double canmelee = 1;    // contact latch: shut for 30 frames after a bite
    double givekill = 1, gunangle = 0, wkick = 0, right = 1;
    double hit_id = -1;     // the sprite named as a player's killer on contact
    InstId target = noone;
    double snd_mele = -1;
};

// Declares the EnemyFields of a kind that carries them (the enemy base, and
// what an enemy becomes for a while); each kind declares its own after.
template <class T> void enemy_fields(FieldTable<T>& t) {
    t.number("meleedamage", &T::meleedamage)
        .number("walk", &T::walk)
        .number("ammo", &T::ammo)
        .number("canmelee", &T::canmelee, 0, 1)
        .number("givekill", &T::givekill, 0, 1)
        .number("gunangle", &T::gunangle)
        .number("wkick", &T::wkick)
        .number("right", &T::right, -1, 1)
        .asset("hit_id", &T::hit_id)
        .number("target", &T::target)
        .asset("snd_mele", &T::snd_mele);
}

class enemy : public hitme, public EnemyFields {
    HVX_OBJECT(enemy, hitme)
public:
    // A kind sets its stats and sprites, runs this, then sets its sounds
    // and arms its tick.
    void create() override;
    void step() override;
    void destroy() override;
    void alarm(int n) override;
    // The body-only form.
    void draw() override;

    // Contacts; a kind may register its own for the same other type.
    void on_player(Player& p);
    void on_enemy(enemy& other);
    void on_wall(Wall& wall);
    void on_prop(prop& p);
    void on_chestprop(chestprop& c);

    // ---- The decision-tick vocabulary (targeting.cpp).
    // The target if it is still a player, else nullptr.
    Player* target_player() const;
    // No wall box lies on the segment to it.
    bool in_sight(const Instance& t) const;
    double toward(const Instance& t) const;
    double away(const Instance& t) const;
    double dist(const Instance& t) const;
    // Walk (d, n): thrust along d for n frames.
    void walk_to(double dir, double frames);
    // Wander (n): a small push anywhere, n frames of thrust, the tick re-armed.
    void wander(double frames);
    void face(const Instance& t);
    void face_motion();
    void aim(const Instance& t) { gunangle = toward(t); }
    // Shot (kind, angle, speed): from here, drawn along its flight, with
    // this enemy as its creator, its team and its idle sprite as the killer.
    projectile& shoot(const TypeInfo& kind, double angle, double spd);
    template <class T> T& shot(double angle, double spd) {
        return static_cast<T&>(shoot(T::static_type(), angle, spd));
    }
    // Burst (n, ...): the kind's alarm 2 then fires n times.
    void burst(double n);
    // The usual user event 0: thrust while walking, then the speed cap.
    void motion_step(double thrust, double cap);
    // Wall contact of kinds that only bounce.
    void reflect();
    // Draws on the runtime's random source: r(m) in [0, m), pm(s) in
    // [-s, s), one_in(n); seeded_pm(s) on the enemies' aim stream.
    double r(double m);
    double pm(double s);
    double seeded_pm(double s);
    bool one_in(double n);

    // ---- Drawing forms.
    void draw_body();
    // The gun behind the body when aiming up, in front when aiming down.
    void draw_gunner(double gun_sprite, double gun_frame);

protected:
    // The kind's figures, set before the base's creation.
    void stats(double rads, double health, double bite, double body) {
        raddrop = rads;
        max_hp = health;
        meleedamage = bite;
        size = body;
    }
    // The kind's own sounds, set after the base's creation.
    void sounds(double hurt, double dead, double melee) {
        snd_hurt = hurt;
        snd_dead = dead;
        snd_mele = melee;
    }
    // A shadow other than the standard one, set after the base's creation.
    void shadow(std::string_view sprite, double offset_y = 0);
    // The kind's sprite set by manifest name; "" leaves one unset (-1).
    void looks(std::string_view idle, std::string_view walk, std::string_view hurt, std::string_view dead);

private:
    void sprite_state();
    void fling_corpse();
    void drop_rads();
    void on_kill_effects();
};

// Mask of enemies whose sprites the manifest lacks (small test tables).
inline constexpr const char* kEnemyMask = "mskBandit";

// Sets the current enemy target: the nearest player, or none.
void scrTarget(enemy& e);

// Adds `amount` to the instance's motion, away from (fx, fy).
void push_away(Instance& i, double fx, double fy, double amount);
// The enemies' wall rule: bounce, keep the old heading at the old speed,
// then ease each blocked part of the motion off by friction.
void slide_off_walls(Instance& self);

// A kind's own sprite: "spr" + name + "Idle", else "spr" + name; -1 for none.
double kind_sprite(const World& w, const TypeInfo& kind);

// Changes an instance into another kind in place, with no destroy or
// creation handler: it keeps the fields the two kinds share and wears the
// new kind's sprite. nullptr when it could not change (it is dying).
Instance* change_kind(Instance& inst, const TypeInfo& to);
template <class T> T* change_kind(Instance& inst) {
    Instance* now = change_kind(inst, T::static_type());
    return now && now->is<T>() ? static_cast<T*>(now) : nullptr;
}

// The current sprite at its frame, mirrored when facing left.
void draw_facing(const Instance& i, double right);

// The co-op death message of an enemy as it stands, written into `buf`.
void write_enemy_died(const enemy& e, ByteBuffer& buf);

} // namespace hvx
