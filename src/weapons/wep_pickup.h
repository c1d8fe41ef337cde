#pragma once
// A weapon lying in the world: it drifts, shines, spins, keeps off other
// pickups and bounces off walls. Thrown, it hurts what it hits; touching an
// exit portal it rides along to the next level.
#include "engine/instance.h"
#include "projectiles/projectile.h"
#include "weapons/weapon_ids.h"

#include <string>

namespace hvx {

class hitme;
class Portal;
class Wall;

class WepPickup : public Instance {
    HVX_OBJECT(WepPickup, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void roomEnd() override;
    void draw() override;
    void on_pickup(WepPickup& other);
    void on_hitme(hitme& t);
    void on_portal(Portal&);
    void on_wall(Wall& w);

    double wep = 1;
    std::string name = "REVOLVER"; // `wep`'s name, a localisation key
    double type = ammo_type::bullets; // AmmoType of `wep`
    double ammo = 0;                  // above 0: an ammunition bonus on touch
    double curse = 0;
    InstId creator = noone; // the thrower
    TeamId team = team::players;
    double rotspeed = 1;

    // Takes weapon `id` with its name, type and picture. An id without a row
    // is refused and logged, and the pickup keeps what it had.
    bool set_weapon(WeaponId id);
    // Thrown (or riding): any shape but the resting one.
    bool in_flight() const;

    // A pickup of `id` at (x, y); nothing (logged) for an id without a row.
    static WepPickup* drop(World& w, double x, double y, WeaponId id, double ammo, double curse);

    // The collision shapes: lying, thrown, riding a portal.
    static double resting_shape(const World& w);
    static double thrown_shape(const World& w);
    static double no_shape(const World& w);
};

} // namespace hvx
