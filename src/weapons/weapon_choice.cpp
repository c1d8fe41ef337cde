#include "weapons/weapon_choice.h"

#include "core/game.h"
#include "engine/gmath.h"
#include "frontend/screen_kinds.h"
#include "player/player.h"
#include "player/ultras.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "weapons/weapon_names.h"
#include "weapons/weapon_table.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"

#include <array>
#include <cmath>
#include <limits>

namespace hvx {

namespace {

// Given when no weapon at all can pass the rules.
constexpr WeaponId kFallback = weapon::machinegun;

// The gold chest's choice on the first pass and once a loop is done.
constexpr std::array<WeaponId, 6> kGoldFirst{weapon::golden_wrench,          weapon::golden_machinegun,
                                             weapon::golden_shotgun,         weapon::golden_crossbow,
                                             weapon::golden_grenade_launcher, weapon::golden_laser_pistol};
constexpr std::array<WeaponId, 6> kGoldLater{weapon::golden_plasma_gun,   weapon::golden_slugger,
                                             weapon::golden_splinter_gun, weapon::golden_screwdriver,
                                             weapon::golden_bazooka,      weapon::golden_assault_rifle};

// The sources that carry a curse: a weapon chest, a player (the GUN GUN's
// firer), a pickup. Enemies and loot spawners never do.
bool source_cursed(const Instance& source) {
    if (source.is<WeaponChest>()) return static_cast<const WeaponChest&>(source).curse != 0;
    if (source.is<Player>()) return static_cast<const Player&>(source).curse != 0;
    if (source.is<WepPickup>()) return static_cast<const WepPickup&>(source).curse != 0;
    return false;
}

struct Choice {
    explicit Choice(const WeaponTable& t) : table(t) {}
    const WeaponTable& table;
    double floor = -std::numeric_limits<double>::infinity(); // none unless cursed or REFINED TASTE
    double ceiling = 0;
    bool cursed = false;
    const Player* holder = nullptr; // nearest to the pickup
    bool tutorial = false, hardmode = false, crown_of_guns = false;

    // The exclusions in their order; `holder_rule` off drops the third.
    bool passes(WeaponId id, bool holder_rule) const {
        const WeaponRow* r = table.row(id);
        if (!r) return false;
        if (r->wep_area < 0 || r->wep_area < floor || r->wep_area > ceiling) return false;
        if (holder_rule && holder && holder->race != character::steroids && ((holder->wep == id) != (holder->bwep == id)))
            return false;
        if (id == weapon::super_disc_gun && !cursed) return false;
        if (tutorial && (r->wep_type == ammo_type::melee || r->wep_type == ammo_type::explosives)) return false;
        if (!hardmode && (id == weapon::golden_nuke_launcher || id == weapon::golden_disc_gun)) return false;
        if (id == weapon::gun_gun && crown_of_guns) return false;
        return true;
    }
    bool any_passes(double maxwep, bool holder_rule) const {
        for (double id = 1; id <= maxwep; ++id)
            if (passes(id, holder_rule)) return true;
        return false;
    }
};

} // namespace

WeaponId scrDecideWep(WepPickup& pickup, Instance& source, double bonus) {
    World& w = pickup.world();
    RngStreams& rng = game(w).rng;
    const double maxwep = weapon_maxwep;
    auto draw = [&] { return rng.rng_random(RngStream::Weapons, maxwep) + 1; };

    if (!w.exists<Player>()) {
        // Untested, as the rules have it, but never an id without a row:
        // the stream's zero state gives one past the last.
        WeaponId id = draw();
        while (!weapon_exists(id)) id = draw();
        pickup.wep = id;
        return id;
    }

    const GameCont* gc = game_cont(w);
    const double hardmode = run_globals(w).hardmode;
    const double hard = gc ? gc->hard : 0;
    const double base = std::ceil((hard - 13 * hardmode) / (1 + 2 * hardmode));
    Choice c(uber_weapons(w));
    c.cursed = source_cursed(source);
    if (c.cursed) c.floor = clamp(base + bonus, 1, 3);
    c.holder = w.nearest<Player>(pickup.x, pickup.y);
    w.with<Player>([&](Player& p) {
        if (p.race != character::robot) return;
        bonus += 1;
        if (ultra_get(w, 1)) c.floor = clamp(base + bonus, 1, 6);
    });
    c.ceiling = base + bonus;
    c.tutorial = w.exists<TutorialCont>();
    c.hardmode = hardmode != 0;
    c.crown_of_guns = gc && gc->crown == crown::guns;

    // The rules' loop never ends when nothing can pass: look first.
    bool holder_rule = true;
    if (!c.any_passes(maxwep, true)) {
        holder_rule = false;
        if (!c.any_passes(maxwep, false)) {
            draw();
            pickup.wep = kFallback;
            return kFallback;
        }
    }
    WeaponId id = draw();
    while (!c.passes(id, holder_rule)) id = draw();
    pickup.wep = id;
    return id;
}

void scrDecideWepGold(WepPickup& pickup, double) {
    World& w = pickup.world();
    const Player* first = w.first<Player>();
    if (!first) return;
    const GameCont* gc = game_cont(w);
    const bool later_loop = gc && gc->loops > 0;
    const bool steroids = gc && gc->race == character::steroids;
    RngStreams& rng = game(w).rng;
    const auto& set = later_loop ? kGoldLater : kGoldFirst;
    auto draw = [&] { return set[rng.rng_choose_index(RngStream::Weapons, set.size())]; };
    // Two hands cannot hold all six, so this ends.
    WeaponId id = draw();
    while (!steroids && (id == first->wep || id == first->bwep)) id = draw();
    pickup.wep = id;
}

} // namespace hvx
