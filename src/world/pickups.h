#pragma once
// Pickups lying on the floor: rads, health and ammunition. Each glints,
// flies to the player once near enough (from anywhere while the level's
// exit is open), blinks out 62 frames after its life runs out, and is taken
// by walking over it.
#include "engine/fields.h"
#include "engine/instance.h"
#include "weapons/weapon_ids.h"

namespace hvx {

class Player;

// Not an object type of its own: the life and the blinking.
class Pickup : public Instance {
public:
    void alarm(int n) override;
    double blink = 30; // visibility toggles left once the life has run out
    template <class T> static void fields(FieldTable<T>& t) { t.number("blink", &T::blink); }

protected:
    // Frame alarm 0, shorter under CROWN OF HASTE while a player exists.
    void start_life(double frames, double haste_divisor);
    // The end of the blinking.
    virtual void faded() { instance_destroy(); }
};

// One rad; at rest it flies to a damaged proto statue, an idle horror or
// the player.
class Rad : public Pickup {
    HVX_OBJECT(Rad, Instance)
public:
    void create() override;
    void step() override;
    virtual double worth() const { return 1; }
    void on_player(Player& p);
    void on_portal(Instance& portal);
    void on_horror(Instance& horror);
    void on_statue(Instance& statue);
    void on_wall(Instance& wall);
    InstId target = noone;

protected:
    void rad_look(double life, double haste_divisor);
    void taken();
    bool at_rest() const { return speed <= 0.5; }
    const char* eaten_sprite(bool plutonium) const;
};

// Ten rads.
class BigRad : public Rad {
    HVX_OBJECT(BigRad, Rad)
public:
    void create() override;
    double worth() const override { return 10; }
};

// Shared by the health and ammunition pickups: the 6-px magnet and the
// crowding push.
class FloorPickup : public Pickup {
public:
    void on_wall(Instance& wall);

protected:
    // Toward the player when it is near (or any distance while the exit is
    // open): x first, then y, each only into free space.
    void magnet_to(const Instance& target);
    void pushed_off(const Instance& other, double cap);
    // A flash and a sound as it blinks out.
    void fade_out();
};

class HPPickup : public FloorPickup {
    HVX_OBJECT(HPPickup, Instance)
public:
    void create() override;
    void step() override;
    void on_player(Player& p);
    void on_portal(Instance& portal);
    void on_hp(Instance& other) { pushed_off(other, 8); }
    void on_ammo(Instance& other) { pushed_off(other, 2); }
    double num = 0; // health the last collection gave

protected:
    void faded() override;

private:
    void heal(Player& p, bool by_touch);
};

class AmmoPickup : public FloorPickup {
    HVX_OBJECT(AmmoPickup, Instance)
public:
    void create() override;
    void step() override;
    void on_player(Player& p);
    void on_portal(Instance& portal);
    void on_pickup(Instance& other) { pushed_off(other, 2); }
    double type = 0, extra = 0;

protected:
    void faded() override;
};

// A richer ammunition pickup of cursed players that blows up if left lying.
class CursedPickup : public FloorPickup {
    HVX_OBJECT(CursedPickup, Instance)
public:
    void create() override;
    void step() override;
    void on_player(Player& p);
    void on_pickup(Instance& other) { pushed_off(other, -1); }
    double type = 0, extra = 0;

protected:
    void faded() override;
};

// The type an ammunition pickup fills: a random one when a held weapon's
// store is full (at or above its maximum, or exactly at it), else one of the
// held weapons' types; melee becomes a random type. VIZ OZI's secondary
// counts as a grenade launcher where asked.
AmmoType pickup_ammo_type(Player& p, bool exactly_full, bool viz_rule);

} // namespace hvx
