#include "weapons/fire.h"

#include "player/player.h"
#include "run/game_cont.h"

#include <utility>

namespace hvx {

// The least of each routine: the cost, the reload and the swap of the pair.
// The weapons' own blocks, sounds and kicks come with the firing work.
void scrFire(Player& p, WeaponId wep, double pay) {
    const WeaponRow* row = weapon_row(wep);
    p.can_shoot = 0;
    p.reload = row ? row->wep_load : 0;
    if (!row || (p.infammo > 0 && pay == 1)) return;
    const auto type = static_cast<std::size_t>(row->wep_type);
    if (type < p.ammo.size()) p.ammo[type] -= row->wep_cost;
    if (GameCont* gc = game_cont(p.world()); gc && gc->rad >= row->wep_rads) gc->rad -= row->wep_rads;
}

void scrSwapWeps(Player& p) {
    std::swap(p.wep, p.bwep);
    std::swap(p.curse, p.bcurse);
    std::swap(p.reload, p.breload);
    std::swap(p.wkick, p.bwkick);
    std::swap(p.wepflip, p.bwepflip);
    std::swap(p.wepangle, p.bwepangle);
    std::swap(p.can_shoot, p.bcan_shoot);
    p.clicked = 0;
    p.can_shoot = p.reload <= 0 ? 1 : 0;
    p.drawempty = 30;
}

void scrEmpty(Player& p) { p.drawempty = 30; }
void scrEmptyB(Player& p) { p.drawempty = 30; }

bool scrYVCanPop(Player& p) {
    const WeaponRow* row = weapon_row(p.wep);
    if (!row) return false;
    const auto type = static_cast<std::size_t>(row->wep_type);
    return type < p.ammo.size() && p.ammo[type] >= row->wep_cost;
}

} // namespace hvx
