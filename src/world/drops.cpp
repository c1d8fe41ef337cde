/*
 * Decides what is left behind at a caller's position, weighing the nearest player's health and
 * ammunition. One roll tries for a health or ammunition pickup, and only if it fails does a second
 * try for a weapon; the birthday gun has a separate roll after both. Crowns, mutations and the
 * player's race shift the odds or swap pickups for chests.
 */
#include "world/drops.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/world.h"
#include "player/player.h"
#include "player/ultras.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "weapons/weapon_names.h"
#include "weapons/weapon_table.h"
#include "world/ammo_chests.h"
#include "world/payouts.h"
#include "world/pickups.h"
#include "world/weapon_chests.h"
#include "world/world_rules.h"

namespace hvx {

DropGlobals& drop_globals(World& w) { return game(w).part<DropGlobals>(); }

namespace {
// How much one weapon slot wants ammunition: little of its store left
// wants much.
double slot_need(const Player& p, WeaponId wep) {
    const AmmoType t = weapon_ammo_type(wep);
    const auto i = id_index(t, 0, ammo_type::count - 1);
    const double have = i ? p.ammo[static_cast<std::size_t>(*i)] : 0;
    const double most = p.weapons.typ_amax(t).value_or(0);
    // With room for 100, less than 20 gives 0.75, more than 60 gives 0.1 and the rest 0.5. When
    // stock and maximum are both 0 neither test holds, so the result is 0.5.
    if (have < 0.2 * most) return 0.75;
    if (have > 0.6 * most) return 0.1;
    return 0.5;
}

// Each drop lands up to 2 px off the caller on each axis.
struct Spot {
    double x, y;
};
Spot drop_spot(World& w, const Instance& caller) {
    // Drawn in its own statement ahead of y, which fixes the order of the two draws.
    const double x = caller.x + w.rand.random_range(-2, 2);
    return {x, caller.y + w.rand.random_range(-2, 2)};
}
template <class T> void drop_at(World& w, const Instance& caller) {
    const Spot s = drop_spot(w, caller);
    w.create<T>(s.x, s.y);
}
} // namespace

void scrDrop(Instance& caller, double pickup_pct, double weapon_pct) {
    World& w = caller.world();
    Player* near = w.nearest<Player>(caller.x, caller.y);
    if (!near || !caller.exists()) return;
    Player& p = *near;
    Game& g = game(w);
    // Reseeds the world's generator from the Drops stream, so the rolls below follow from that
    // stream. The early return above leaves the stream untouched when there is no player.
    w.rand.set_seed(static_cast<std::uint32_t>(g.rng.rng_next_int(RngStream::Drops)));

    // One chance in 11, as irandom includes its upper bound; the draw is made only for a fish with
    // that ultra.
    const bool confiscated = p.race == character::fish && ultra_get(w, 1) && w.rand.irandom(10) == 0;
    const double crown = run_crown(w);
    // Added before the multiplication below, so even a caller with a weapon chance of 0 reaches 9,
    // or 22.5 with heavy heart.
    if (crown == crown::guns) weapon_pct += 9;
    if (run_skill(w, mutation::heavy_heart)) weapon_pct *= 2.5;
    if (crown == crown::risk) pickup_pct *= p.hp >= p.max_hp ? 1.5 : 0.5;
    const double need = slot_need(p, p.wep) + (p.bwep == 0 ? 0.5 : slot_need(p, p.bwep));
    const bool paw = run_skill(w, mutation::rabbit_paw);

    // A pickup_pct of 40 with needs of 0.75 and 0.5 gives 50 in 100; rabbit paw raises the factor
    // to 1.85 and the chance to 74.
    if (w.rand.random(100) < pickup_pct * (need + (paw ? 0.6 : 0))) {
        const double hard_odds = run_globals(w).hardmode != 0 ? 1.5 : 2;
        // At 2 of 8 health the first test passes 75% of the time and the second two times in
        // three, so half these drops heal. At full health the first test cannot pass.
        const bool health = w.rand.random(p.max_hp) > p.hp && w.rand.random(3) < hard_odds && crown != crown::life;
        if (health) {
            if (confiscated) drop_at<HealthChest>(w, caller);
            else drop_at<HPPickup>(w, caller);
        } else if (crown != crown::guns) {
            if (confiscated) drop_at<AmmoChest>(w, caller);
            else drop_at<AmmoPickup>(w, caller);
        }
    } else if (weapon_pct != 0 && g.rng.rng_random(RngStream::Drops, 100) < weapon_pct * (1 + (paw ? 0.6 : 0))) {
        // The weapon becomes a chest under the same roll that turns the pickups into chests.
        if (confiscated) {
            drop_at<WeaponChest>(w, caller);
        } else {
            const Spot s = drop_spot(w, caller);
            chosen_weapon(w, s.x, s.y, caller, 0, 0);
        }
    }

    const UberCont* uc = uber(w);
    DropGlobals& globals = drop_globals(w);
    // Comes on top of whatever fell above. The 5% draw is made only on a birthday, and the flag
    // stops a second gun.
    if (uc && uc->birthday != 0 && w.rand.random(1) <= 0.05 && globals.party_gun_dropped == 0) {
        const Spot s = drop_spot(w, caller);
        weapon_pickup(w, s.x, s.y, weapon::party_gun, 0, 0);
        globals.party_gun_dropped = 1;
    }
}

} // namespace hvx
