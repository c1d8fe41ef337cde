/*
 * Creates, dresses and pays out the weapon chests. A chest's create() settles its curse and
 * picture and whether a bigger chest takes its place; open_by() answers a player and shocked() the
 * shock wave, dropping the loot, playing the sounds and destroying the chest last. The big chests
 * share one payout routine, and the giant ones a base class that leaves the burst, voice and
 * pictures to them. Upgrades and curses draw from the Chests stream and depend on the run's
 * nochest count and crown.
 */
#include "world/weapon_chests.h"

#include "core/areas.h"
#include "core/game.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "weapons/weapon_choice.h"
#include "weapons/wep_pickup.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/loot_bursts.h"
#include "world/payouts.h"
#include "world/world_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hvx {

namespace {
// A GET LOADED run: STEROIDS chests.
bool get_loaded_run(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->race == character::steroids && gc->ultra == 2;
}

bool in_seat_hall(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->area == area::palace && gc->subarea == 3;
}

// The three weapons of a big chest, 8 px apart.
void three_weapons(Instance& chest, double bonus, double curse) {
    World& w = chest.world();
    for (double dx : {-8.0, 0.0, 8.0}) chosen_weapon(w, chest.x + dx, chest.y, chest, bonus, curse);
}

void chest_voice(World& w) {
    if (const Player* first = w.first<Player>()) snd_play(w, first->snd_chst);
}

void no_chest_left(World& w) {
    if (GameCont* gc = game_cont(w)) gc->nochest = 0;
}

// A big chest's three weapons; an opener (not the shock wave) pays the
// hatred price and hears the first player's chest voice.
void big_chest_pays(Instance& chest, Player* opener, double bonus, double curse) {
    World& w = chest.world();
    // Resets the count that makes WeaponChest::create() favour a big chest.
    no_chest_left(w);
    three_weapons(chest, bonus, curse);
    if (opener) hatred_penalty(*opener, chest);
    snd_play(w, "sndBigWeaponChest");
    if (opener) chest_voice(w);
    chest.instance_destroy();
}

constexpr double kCurseShift = 1234;
} // namespace

double stream_state_less(double state, double amount) {
    const double m = RngStreams::rng_m;
    // fmod keeps the sign of its first argument: state 1000 less 1234 gives -234, which becomes m
    // - 234.
    const double r = std::fmod(state - amount, m);
    return r < 0 ? r + m : r;
}

// ---------------------------------------------------------------- the plain chest

HVX_REGISTER(WeaponChest)
HVX_FIELDS(WeaponChest, t) {
    t.flag("curse", &WeaponChest::curse);
}

void WeaponChest::create() {
    World& w = world();
    GameCont* gc = game_cont(w);
    if (run_area_is(w, area::night)) {
        instance_destroy(false);
        return;
    }
    chestprop::create();
    if (!exists()) return;
    RngStreams& rng = game(w).rng;
    if (!in_seat_hall(w)) {
        const double nochest = gc ? gc->nochest : 0;
        // A big chest is excluded because its own create() comes through here and could keep
        // replacing itself. The draw's bound shrinks as nochest rises, 2 at 1 and 1 at 2, so an
        // upgrade grows likelier.
        if (nochest > 0 && w.exists<Player>() && generating(w) && !is<BigWeaponChest>() &&
            !run_area_is(w, area::cursed_caves)) {
            // At nochest 3 or more the draw is over no outcomes but 0: always.
            if (rng.rng_random(RngStream::Chests, std::max(0.0, 3 - nochest)) == 0) {
                w.create<BigWeaponChest>(x, y);
                instance_destroy(false);
                return;
            }
        }
        if (nochest == 0) speed = 0;
    } else {
        speed = 0;
    }
    curse = 0;
    if (generating(w) && run_crown(w) > crown::none) {
        // The second draw is taken only when the first fails under the crown of curses, so that
        // crown raises the odds and also moves the Chests stream further.
        if (rng.rng_random(RngStream::Chests, 7) <= 1) curse = 1;
        else if (run_crown(w) == crown::curses && rng.rng_random(RngStream::Chests, 7) <= 4) curse = 1;
    }
    const bool clam = run_area_is(w, area::oasis);
    const char* look = curse ? (clam ? "sprCursedClamChest" : "sprCursedChest") : (clam ? "sprClamChest" : "sprWeaponChest");
    if (get_loaded_run(w)) look = curse ? "sprCursedChestSteroids" : "sprWeaponChestSteroids";
    wear_sprite(*this, look);
}

double WeaponChest::opened_sprite() const {
    World& w = world();
    const bool clam = run_area_is(w, area::oasis);
    const char* look = curse ? (clam ? "sprCursedClamChestOpen" : "sprCursedChestOpen")
                             : (clam ? "sprClamChestOpen" : "sprWeaponChestOpen");
    if (get_loaded_run(w)) look = curse ? "sprCursedChestSteroidsOpen" : "sprWeaponChestSteroidsOpen";
    return sprite_named(w, look);
}

void WeaponChest::destroy() {
    chestprop::destroy();
    World& w = world();
    if (!run_area_is(w, area::oasis)) return;
    // A fractional count rounds up: 12.5 runs the loop 13 times, so 12 to 20 bubbles appear.
    for (double n = 12 + w.rand.random(8); n > 0; --n) spawn_moving<Bubble>(w, x, y, w.rand.random(360), 2 + w.rand.random(2));
}

void WeaponChest::open_by(Player& p) {
    World& w = world();
    hatred_penalty(p, *this);
    RngStreams& rng = game(w).rng;
    const bool cursed = curse > 0.5;
    // A cursed chest picks with the Weapons stream shifted by 1234, so it need not give what a
    // plain chest would from the same state. The shift comes off right after the pick, or later
    // weapon draws would carry it.
    if (cursed) rng.set_state(RngStream::Weapons, rng.state(RngStream::Weapons) + kCurseShift);
    // The bonus is 1 for a plain chest and 1 + 2 * 1 = 3 for a cursed one, the same values the big
    // chests pass.
    WepPickup* pick = chosen_weapon(w, x, y, *this, 1 + 2 * curse, curse);
    if (cursed) rng.set_state(RngStream::Weapons, stream_state_less(rng.state(RngStream::Weapons), kCurseShift));
    snd_play(w, run_area_is(w, area::oasis) ? "sndClamChest" : cursed ? "sndCursedChest" : "sndWeaponChest");
    // The pickup is copied, not chosen again, so both are the same weapon.
    if (p.race == character::steroids && p.ultra == 1) w.copy_instance(*pick);
    instance_destroy();
}

// ---------------------------------------------------------------- the big chests

HVX_REGISTER(BigWeaponChest)

void BigWeaponChest::create() {
    WeaponChest::create();
    if (!exists()) return;
    // The base creation may have rolled a curse and has put on the plain chest's picture, so both
    // are set again after it.
    curse = 0;
    wear_sprite(*this, "sprWeaponChestBig");
}

double BigWeaponChest::opened_sprite() const { return sprite_named(world(), "sprWeaponChestBigOpen"); }

void BigWeaponChest::open_by(Player& p) {
    World& w = world();
    // Seeds the runtime random numbers from the chest's place, so the same spot starts the same
    // sequence: 100.5 + 200.25 gives 300. Going through a signed 64-bit integer keeps a negative
    // sum well defined, as it then wraps to 32 bits.
    w.rand.set_seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(x + y)));
    w.create<PortalClear>(x, y);
    big_chest_pays(*this, &p, 1, 0);
}

void BigWeaponChest::shocked() { big_chest_pays(*this, nullptr, 1, 0); }

HVX_REGISTER(CursedBigChest)

void CursedBigChest::create() {
    WeaponChest::create();
    if (!exists()) return;
    curse = 1;
    wear_sprite(*this, "sprCursedChestBig");
}

double CursedBigChest::opened_sprite() const { return sprite_named(world(), "sprWeaponChestBigOpen"); }

void CursedBigChest::destroy() {
    // Calls chestprop directly, which skips the oasis bubbles of WeaponChest::destroy().
    chestprop::destroy();
    world().create<PortalClear>(x, y);
}

void CursedBigChest::open_by(Player& p) {
    World& w = world();
    snd_play_pitch(w, snd_named(w, "sndCursedChest"), 0.5);
    big_chest_pays(*this, &p, 3, 1);
}

void CursedBigChest::shocked() { big_chest_pays(*this, nullptr, 3, 1); }

// ---------------------------------------------------------------- gold and giant chests

HVX_REGISTER(GoldChest)
HVX_FIELDS(GoldChest, t) {
    t.flag("curse", &GoldChest::curse);
}

void GoldChest::create() {
    chestprop::create();
    curse = 0;
}

// The opener is ignored, so no hatred price is paid here.
void GoldChest::open_by(Player&) { shocked(); }

void GoldChest::shocked() {
    World& w = world();
    golden_weapon(w, x, y, 1);
    snd_play(w, "sndWeaponChest");
    instance_destroy();
}

void GiantChest::giant_create(const char* look) {
    World& w = world();
    w.create<PortalClear>(x, y);
    chestprop::create();
    if (!exists()) return;
    curse = 0;
    wear_sprite(*this, look);
    speed = 0;
    // Undoes any shift from the base creation, since these chests stay where they were placed.
    x = xstart;
    y = ystart;
    image_speed = 0;
}

double GiantChest::opened_sprite() const { return sprite_named(world(), opened_look()); }

void GiantChest::open_by(Player& p) {
    // A chest already gone must not burst again, as when two players touch it in one step.
    if (!exists()) return;
    World& w = world();
    hatred_penalty(p, *this, true, false);
    burst();
    snd_play(w, "sndBigWeaponChest");
    if (const Player* voice = voice_of(p)) snd_play(w, voice->snd_chst);
    instance_destroy();
}

void GiantChest::shocked() {
    if (!exists()) return;
    World& w = world();
    no_chest_left(w);
    burst();
    snd_play(w, "sndBigWeaponChest");
    instance_destroy();
}

HVX_REGISTER(GiantWeaponChest)
HVX_FIELDS(GiantWeaponChest, t) {
    t.flag("curse", &GiantWeaponChest::curse);
}
void GiantWeaponChest::create() { giant_create("sprGiantWepChest"); }
void GiantWeaponChest::burst() { world().create<ZezezWeaponSpawn>(x, y); }

HVX_REGISTER(GiantAmmoChest)
HVX_FIELDS(GiantAmmoChest, t) {
    t.flag("curse", &GiantAmmoChest::curse);
}
void GiantAmmoChest::create() { giant_create("sprGiantAmmoChest"); }
void GiantAmmoChest::burst() { world().create<ZezezAmmoSpawn>(x, y); }
// Gives the first player's voice whoever opens it; the giant weapon chest uses the opener's.
const Player* GiantAmmoChest::voice_of(Player&) const { return world().first<Player>(); }

} // namespace hvx
