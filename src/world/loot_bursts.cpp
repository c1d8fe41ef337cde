/*
 * Spills loot over a short life. The shared base sets the timer, clears walls and ends the burst
 * on alarm 0, while the two derived kinds only add a step() that makes one pickup a frame. Neither
 * overrides create(), so both depend on the base for their end.
 */
#include "world/loot_bursts.h"

#include "engine/fields.h"
#include "engine/world.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/payouts.h"
#include "world/pickups.h"
#include "world/yung_cuz.h"

namespace hvx {

namespace {
constexpr double kLife = 25;
constexpr double kClearOffset = 32;
constexpr double kTierBonus = 6;
constexpr double kThrow = 10;
constexpr double kAmmoSpread = 5;
} // namespace

void LootBurst::create() {
    World& w = world();
    alarm_[0] = kLife;
    curse = 0;
    // The crib's host remarks on the first giant chest only.
    w.with<YungCuz>([&](YungCuz& c) {
        if (c.chestsound == 0) snd_play_hit(c, snd_named(w, "sndCuzChest"), 0.1);
    });
    // Set in a second pass, after the sound test above has read the old value.
    w.with<YungCuz>([](YungCuz& c) { c.chestsound = 1; });
    // Four clearings on the diagonals: a burst at (100, 100) puts them at 68 and 132 on both axes.
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, 1}, {1, -1}, {-1, 1}})
        w.create<PortalClear>(x + dx * kClearOffset, y + dy * kClearOffset);
}

void LootBurst::alarm(int n) {
    if (n == 0) instance_destroy();
}

HVX_REGISTER(ZezezWeaponSpawn)
HVX_FIELDS(ZezezWeaponSpawn, t) {
    t.flag("curse", &ZezezWeaponSpawn::curse).number("wep", &ZezezWeaponSpawn::wep);
}

void ZezezWeaponSpawn::step() {
    World& w = world();
    // The pickup itself gets curse 0; the burst goes along as the source of the choice.
    WepPickup* p = chosen_weapon(w, x, y, *this, kTierBonus, 0);
    p->motion_add(w.rand.random(360), kThrow);
    wep = p->wep;
}

HVX_REGISTER(ZezezAmmoSpawn)
HVX_FIELDS(ZezezAmmoSpawn, t) {
    t.flag("curse", &ZezezAmmoSpawn::curse);
}

void ZezezAmmoSpawn::step() {
    World& w = world();
    w.create<AmmoPickup>(x + w.rand.random_range(-kAmmoSpread, kAmmoSpread),
                         y + w.rand.random_range(-kAmmoSpread, kAmmoSpread));
}

} // namespace hvx
