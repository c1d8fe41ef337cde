/*
 * Keeps a pickup's derived fields in step with `wep` by copying them from its weapon table row.
 */
#include "weapons/weapon_kinds.h"

#include "weapons/weapon_table.h"

namespace hvx {

HVX_REGISTER(WepPickup)

void wep_pickup_looks(WepPickup& pick) {
    const WeaponRow* row = weapon_row(pick.wep);
    if (!row) return;
    pick.name = std::string(row->wep_name);
    pick.type = row->wep_type;
    pick.sprite_index = row->wep_sprt;
}

} // namespace hvx
