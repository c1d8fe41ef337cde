/*
 * Turns a character id into its constant row, or null when out of range.
 */
#include "player/races.h"

namespace hvx {

const CharacterRow* CharacterTable::row(CharacterId id) const {
    const auto i = id_index(id, 0, race_count - 1);
    return i ? &race_rows()[*i] : nullptr;
}

CharacterTable scrRaces() { return CharacterTable{}; }

} // namespace hvx
