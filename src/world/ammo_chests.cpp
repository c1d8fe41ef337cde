/*
 * Rolls what a new plain ammunition chest becomes, and pays out ammunition or health when one is
 * opened. AmmoChest::create does the base setup first and may then change the instance's type in
 * place; each variant's open_by pays by its own rule, in multiples of typ_ammo_of. The GET LOADED
 * tests differ in scope: the look of a chest follows the run's GameCont, the payout follows the
 * player who opens it.
 */
#include "world/ammo_chests.h"

#include "core/areas.h"
#include "core/game.h"
#include "core/utils.h"
#include "enemies/police.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/payouts.h"
#include "world/pickups.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
bool get_loaded_run(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->race == character::steroids && gc->ultra == 2;
}
bool get_loaded(const Player& p) { return p.race == character::steroids && p.ultra == 2; }
bool seat_hall(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->area == area::palace && gc->subarea == 3;
}
const char* ammo_chest_sound(World& w) { return run_area_is(w, area::oasis) ? "sndClamChest" : "sndAmmoChest"; }

// GET LOADED: every type but those listed gains `times` pickups' worth.
void every_type(Player& p, const Instance& at, double times, AmmoType skip_a = -1, AmmoType skip_b = -1) {
    // Counting starts at 1, so type 0 is passed over. The default skips of -1 match no type in the
    // loop.
    for (AmmoType t = 1; t < ammo_type::count; ++t)
        if (t != skip_a && t != skip_b) gain_ammo(p, t, times * typ_ammo_of(p, t), at.x, at.y);
}
} // namespace

HVX_REGISTER(AmmoChest)
HVX_FIELDS(AmmoChest, t) {
    t.whole("type", &AmmoChest::type, 0, ammo_type::count - 1);
}

void AmmoChest::create() {
    World& w = world();
    if (run_area_is(w, area::night)) {
        instance_destroy(false);
        return;
    }
    chestprop::create();
    // The base create removes the chest behind the menu, so nothing below may go on to roll for it
    // or change its type.
    if (!exists()) return;
    // The variants run this create too. Comparing the exact type keeps them from rolling again,
    // which could turn a police chest into a mystery chest.
    const bool plain = &object_type() == &AmmoChest::static_type();
    if (plain && !seat_hall(w)) {
        if (get_loaded_run(w)) {
            wear_sprite(*this, "sprAmmoChestSteroids");
        } else {
            RngStreams& rng = game(w).rng;
            if (rng.rng_random(RngStream::Ammo, 4) < 1) {
                // The change runs the new type's create on this same instance, so this one must
                // return at once.
                w.change_type(*this, AmmoChestMystery::static_type(), ChangeMode::CreateOnly);
                return;
            }
            const GameCont* gc = game_cont(w);
            // Drawn before the area and loop test, so the Ammo stream advances equally wherever
            // the chest stands. It is reached only when the mystery roll fails: about 3/4 of 1/40,
            // or 1.9% of these chests.
            const bool police = rng.rng_random(RngStream::Ammo, 40) < 1;
            if (police && gc && (gc->area >= area::frozen_city || gc->loops > 0)) {
                w.change_type(*this, ROVUChest::static_type(), ChangeMode::CreateOnly);
                return;
            }
        }
    }
    // Cancels the push that the base create gave: variants and chests in the palace's third
    // subarea stay where they were placed.
    if (seat_hall(w) || !plain) speed = 0;
}

double AmmoChest::opened_sprite() const {
    // Only the exact AmmoChest follows the GET LOADED look; the variants fall back to the sprite
    // named after their own type.
    if (&object_type() != &AmmoChest::static_type()) return chestprop::opened_sprite();
    return sprite_named(world(), get_loaded_run(world()) ? "sprAmmoChestSteroidsOpen" : "sprAmmoChestOpen");
}

void AmmoChest::open_by(Player& p) {
    World& w = world();
    if (get_loaded(p)) {
        every_type(p, *this, 2);
        instance_destroy();
        return;
    }
    const AmmoType first = weapon_ammo_type(p.wep);
    // Ammunition for the weapon in hand comes first. A melee weapon or a full store would waste
    // it, so a random type is drawn instead.
    type = first == ammo_type::melee || ammo_full(p, first, true) ? random_ammo_type(w) : first;
    gain_ammo(p, type, 2 * typ_ammo_of(p, type), x, y);
    snd_play(w, ammo_chest_sound(w));
    hatred_penalty(p, *this);
    instance_destroy();
}

HVX_REGISTER(AmmoChestMystery)

void AmmoChestMystery::open_by(Player& p) {
    World& w = world();
    const AmmoType first = weapon_ammo_type(p.wep);
    // With no second weapon the first type stands in for both, so the loop below rules out one
    // type only.
    const AmmoType second = p.bwep != 0 ? weapon_ammo_type(p.bwep) : first;
    if (get_loaded(p)) {
        // The held types are left out here as well, which keeps the chest's rule of paying only
        // for unused ones.
        every_type(p, *this, 3, first, second);
        snd_play(w, "sndAmmoChest");
        instance_destroy();
        return;
    }
    // At most two of the five types are held, so a draw soon differs.
    do type = random_ammo_type(w);
    while (type == first || type == second);
    gain_ammo(p, type, 3 * typ_ammo_of(p, type), x, y);
    hatred_penalty(p, *this);
    snd_play(w, "sndAmmoChest");
    instance_destroy();
}

// No player is there to be paid, so the contents fall out as two pickups.
void AmmoChestMystery::shocked() {
    World& w = world();
    for (int i = 0; i < 2; ++i) w.create<AmmoPickup>(x, y);
    snd_play(w, "sndAmmoChest");
    instance_destroy();
}

HVX_REGISTER(ROVUChest)

void ROVUChest::create() {
    if (run_area_is(world(), area::night)) {
        instance_destroy(false);
        return;
    }
    AmmoChest::create();
}

// Shared by a player's touch and the exit's shock wave; the latter has no opener, so no hatred
// penalty falls due. While a level is being built it returns early and the chest stays whole.
void ROVUChest::spill(Player* opener) {
    World& w = world();
    if (generating(w)) return;
    for (int i = 0; i < 8; ++i) w.create<AmmoPickup>(x, y);
    snd_play(w, "sndAmmoChest");
    if (opener) hatred_penalty(*opener, *this);
    for (int i = 0; i < 6; ++i) w.create<ROVUSpawn>(x, y);
    instance_destroy();
}

void ROVUChest::open_by(Player& p) { spill(&p); }
void ROVUChest::shocked() { spill(nullptr); }

HVX_REGISTER(HealthChest)
HVX_FIELDS(HealthChest, t) {
    t.number("num", &HealthChest::num);
}

void HealthChest::destroy() {
    chestprop::destroy();
    World& w = world();
    snd_play(w, run_skill(w, mutation::second_stomach) ? "sndHealthChestStomach" : "sndHealthChest");
}

void HealthChest::open_by(Player& p) {
    World& w = world();
    num = run_skill(w, mutation::second_stomach) ? 8 : 4;
    // Each opening wins back one lost point of maximum health. It is raised before the healing, so
    // gain_health sees the new maximum.
    if (p.headloses > 0) {
        p.headloses -= 1;
        p.max_hp += 1;
    }
    w.create<HealFX>(x, y);
    instance_destroy();
    // The chest's num and position are still read after instance_destroy, so this relies on a
    // destroyed instance staying readable until the handler ends.
    gain_health(p, num, x, y);
    hatred_penalty(p, *this);
    snd_play(w, "sndHealthChest");
}

} // namespace hvx
