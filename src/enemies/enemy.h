#pragma once
// The enemy base: what every enemy and boss shares. Health scaled by the
// loop and the run's rules, the upkeep of each owner step, the death
// bookkeeping and the contacts. Each kind adds its row of figures, its decision
// tick (alarm 1), its attacks (mostly alarm 2) and its motion (user event 0),
// written in the vocabulary below.
#include "enemies/enemy_sounds.h"
#include "engine/data/buffer.h"
#include "engine/fields.h"
#include "player/hitme.h"
#include "projectiles/projectile.h"

#include <optional>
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

// A kind's sprite set by manifest name; "" leaves one unset (-1).
struct EnemySprites {
    std::string_view idle, walk, hurt, dead, fire = "", chrg = "";
};

// A kind's own sounds; what it leaves out is the base's.
struct EnemySounds {
    SoundId hurt = enemy_snd::hurt, dead = enemy_snd::dead, melee = enemy_snd::melee;
};

// An enemy kind's figures, one named row beside its handlers:
//   constexpr EnemyRow kRat{.hp = 7, .rads = 4, .bite = 2,
//                           .sprites = {.idle = "sprRatIdle", .walk = "sprRatWalk", ...},
//                           .sounds = {.hurt = enemy_snd::rat_hurt, ...}};
// and its creation starts with create_with(kRat). A figure that grows with
// the run is the row's, changed in a copy before the call.
struct EnemyRow {
    double hp = 1;   // before the run's scaling
    double rads = 0;
    double bite = 0; // contact damage
    double size = 1;
    EnemySprites sprites;
    std::string_view shadow = ""; // "" keeps the standard one
    double shadow_y = 0;
    EnemySounds sounds = {};
    // In place of `sounds` where the level is flooded.
    std::optional<EnemySounds> wet = std::nullopt;
};

class enemy : public hitme, public EnemyFields {
    HVX_OBJECT(enemy, hitme)
public:
    // The base's own part of creation; a built kind runs it through create_with.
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
    // Walk (away ±10, 40 + r(10)) and Aim: the gunners' backing off.
    void back_off(const Instance& t);
    // Wander (n), the gun along the new heading, facing the motion.
    void wander_aimed(double frames);
    // The bandits' pattern: with the target in sight beyond 48 px, `attack`
    // (it returns false for none, and then a walk toward ±90); nearer, a
    // walk away ±10; then face it. Out of sight 1 in 4 (1 in 10 with no
    // target) a wander.
    template <class P, class F> void bandit_pattern(P* t, F&& attack);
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
    // The gun alone along the aim, kicked back by `wkick`.
    void draw_gun(double gun_sprite, double gun_frame);

protected:
    // The row's figures and sprites, the base's creation, then the row's
    // sounds and shadow. A kind arms its tick after.
    void create_with(const EnemyRow& row);
    void looks(const EnemySprites& sprites);

public:
    // The pose by motion and hurt frames (the co-op client runs it per sync).
    void sprite_state();

private:
    void fling_corpse();
    void drop_rads();
    void on_kill_effects();
};

template <class P, class F> void enemy::bandit_pattern(P* t, F&& attack) {
    if (t && in_sight(*t)) {
        if (dist(*t) > 48) {
            if (!attack(*t)) {
                walk_to(toward(*t) + pm(90), 10 + r(10));
                aim(*t);
            }
        } else {
            walk_to(away(*t) + pm(10), 40 + r(10));
            aim(*t);
        }
        face(*t);
    } else if (t ? one_in(4) : one_in(10)) {
        wander_aimed(20 + r(10));
    }
}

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

// The current sprite at its frame, mirrored when facing left, turned by `angle`.
void draw_facing(const Instance& i, double right, double angle = 0);

// The co-op death message of an enemy as it stands, written into `buf`.
void write_enemy_died(const enemy& e, ByteBuffer& buf);
// In co-op: the death message sent and the enemy's entry off the list.
void coop_enemy_died(const enemy& e);

} // namespace hvx
