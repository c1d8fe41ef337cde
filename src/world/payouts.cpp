/*
 * Pays out ammunition, health and weapons to players and takes the crown's price for a chest.
 * Ammunition passes through a range check on its type before a store is touched, so a type outside
 * the table changes nothing. The gain functions change the player first and then word the popup
 * from the new state. The weapon makers differ in who chooses the weapon, and the two that choose
 * share one finishing step.
 */
#include "world/payouts.h"

#include "core/localisation.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/player.h"
#include "render/popup_text.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "weapons/weapon_choice.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_table.h"
#include "world/pickups.h"
#include "world/world_rules.h"

#include <algorithm>

namespace hvx {

namespace {
// Null for a type outside 0 to count - 1; callers must test it before writing.
double* store(Player& p, AmmoType t) {
    const auto i = id_index(t, 0, ammo_type::count - 1);
    return i ? &p.ammo[static_cast<std::size_t>(*i)] : nullptr;
}
double typ_amax_of(const Player& p, AmmoType t) { return p.weapons.typ_amax(t).value_or(0); }
std::string type_name(World& w, const Player& p, AmmoType t) {
    return loc(w, std::string(p.weapons.typ_name(t).value_or("")));
}
} // namespace

AmmoType weapon_ammo_type(WeaponId wep) {
    const WeaponRow* r = weapon_row(wep);
    return r ? r->wep_type : ammo_type::melee;
}

double typ_ammo_of(const Player& p, AmmoType t) { return p.weapons.typ_ammo(t).value_or(0); }

bool ammo_full(const Player& p, AmmoType t, bool exactly) {
    const auto i = id_index(t, 0, ammo_type::count - 1);
    if (!i) return false;
    const double have = p.ammo[static_cast<std::size_t>(*i)], most = typ_amax_of(p, t);
    return exactly ? have == most : have >= most;
}

AmmoType random_ammo_type(World& w) { return 1 + w.rand.irandom(4); }

// The cap is the larger of the present store and the maximum, so a store already above its maximum
// is never cut. With a maximum of 99, 95 + 10 gives 99, while 120 + 10 stays 120.
void add_ammo(Player& p, AmmoType t, double amount) {
    double* s = store(p, t);
    if (!s) return;
    *s = std::min(*s + amount, std::max(*s, typ_amax_of(p, t)));
}

void gain_ammo(Player& p, AmmoType t, double amount, double x, double y) {
    add_ammo(p, t, amount);
    World& w = p.world();
    const std::string name = type_name(w, p, t);
    const bool full = ammo_full(p, t, false);
    PopupText::show(w, x, y, full ? loc_sfmt(w, "MAX %", {name}) : "+" + number_text(amount) + " " + name);
}

void gain_health(Player& p, double num, double x, double y) {
    // Same rule as for ammunition: hp above the maximum is kept. At 7 of 8, a gain of 2 ends at 8
    // and shows the maximum text.
    p.hp = std::min(p.hp + num, std::max(p.hp, p.max_hp));
    PopupText::show(p.world(), x, y, p.hp >= p.max_hp ? "MAX HP" : "+" + number_text(num) + " HP");
}

void hatred_penalty(Player& opener, const Instance& chest, bool mark_cause, bool hurt_placed) {
    World& w = opener.world();
    if (run_crown(w) != crown::hatred) return;
    opener.hp -= 1;
    show_hurt(opener);
    if (hurt_placed) snd_play_hit(opener, opener.snd_hurt, 0.2);
    else snd_play_pitch(w, opener.snd_hurt, 0.2);
    // The cause is kept as a sprite index, not as a reference to the chest.
    if (mark_cause) opener.last_hit = chest.sprite_index;
    for (int i = 0; i < 16; ++i) spawn_moving<Rad>(w, opener.x, opener.y, w.rand.random(360), 2 + w.rand.random(4));
}

WepPickup* weapon_pickup(World& w, double x, double y, WeaponId wep, double ammo, double curse) {
    return WepPickup::drop(w, x, y, wep, ammo, curse);
}

namespace {
WepPickup* fill_pickup(WepPickup& p, WeaponId wep, double curse) {
    p.set_weapon(wep);
    p.ammo = 50;
    p.curse = curse;
    return &p;
}
} // namespace

WepPickup* chosen_weapon(World& w, double x, double y, Instance& source, double bonus, double curse) {
    WepPickup* p = w.create<WepPickup>(x, y);
    // Set before the choice, which is handed this pickup; fill_pickup() writes it again after the
    // weapon is put on.
    p->curse = curse;
    return fill_pickup(*p, scrDecideWep(*p, source, bonus), curse);
}

WepPickup* golden_weapon(World& w, double x, double y, double bonus) {
    WepPickup* p = w.create<WepPickup>(x, y);
    // The choice is left in p->wep, which fill_pickup() then passes to set_weapon().
    scrDecideWepGold(*p, bonus);
    return fill_pickup(*p, p->wep, 0);
}

} // namespace hvx
