/*
 * Finds an ultra's row from its character and slot, and tells whether the first player holds a
 * given ultra.
 */
#include "player/ultras.h"

#include "player/player.h"

namespace hvx {

const UltraRow* UltraTable::row(CharacterId race, UltraSlot slot) const {
    const auto r = id_index(race, 0, 15);
    if (!r) return nullptr;
    const int last_slot = *r == 11 ? 3 : 2;
    const auto s = id_index(slot, 1, last_slot);
    if (!s) return nullptr;
    // Rows run two slots per character, with HORROR's third after its second.
    const int i = 2 * *r + (*s - 1) + (*r > 11 ? 1 : 0);
    // Race 11 slot 3 gives 22 + 2 = 24 and race 12 slot 1 gives 24 + 0 + 1 = 25, right after it.
    return &ultra_rows()[i];
}

UltraTable scrUltras() { return UltraTable{}; }

bool ultra_get(std::optional<UltraSlot> first_player_ultra, UltraSlot n) {
    return first_player_ultra && *first_player_ultra == n;
}

bool ultra_get(World& world, UltraSlot n) {
    const Player* p = world.first<Player>();
    return ultra_get(p ? std::optional<UltraSlot>(p->ultra) : std::nullopt, n);
}

} // namespace hvx
