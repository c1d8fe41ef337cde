#pragma once
// Identifiers of the player side. The game keeps them in double fields, so
// they are plain numbers here too; tables check them before indexing.
#include <cmath>
#include <optional>

namespace hvx {

using CharacterId = double; // 0 random pick, 1-12 the roster, 13-15 the extras
using MutationId = double;  // 0 none, 1-29
using UltraSlot = double;   // 1 or 2 (HORROR also 3); 0 none
using CrownId = double;     // 0 random, 1 no crown, 2-13

// The row of a table for an id kept in a double: empty unless the id is a
// whole number from lo to hi.
constexpr std::optional<int> id_index(double id, int lo, int hi) {
    if (!(id >= lo && id <= hi)) return std::nullopt; // also refuses NaN
    const int i = static_cast<int>(id);
    if (i != id) return std::nullopt;
    return i;
}

namespace character {
inline constexpr CharacterId random = 0;
inline constexpr CharacterId fish = 1;
inline constexpr CharacterId crystal = 2;
inline constexpr CharacterId eyes = 3;
inline constexpr CharacterId melting = 4;
inline constexpr CharacterId plant = 5;
inline constexpr CharacterId zu = 6;
inline constexpr CharacterId steroids = 7;
inline constexpr CharacterId robot = 8;
inline constexpr CharacterId chicken = 9;
inline constexpr CharacterId rebel = 10;
inline constexpr CharacterId horror = 11;
inline constexpr CharacterId rogue = 12;
inline constexpr CharacterId viz_ozi = 13;
inline constexpr CharacterId skeleton = 14;
inline constexpr CharacterId frog = 15;
} // namespace character

namespace mutation {
inline constexpr MutationId none = 0;
inline constexpr MutationId rhino_skin = 1;
inline constexpr MutationId extra_feet = 2;
inline constexpr MutationId plutonium_hunger = 3;
inline constexpr MutationId rabbit_paw = 4;
inline constexpr MutationId halvorax_butt = 5;
inline constexpr MutationId lucky_shot = 6;
inline constexpr MutationId bloodlust = 7;
inline constexpr MutationId gamma_guts = 8;
inline constexpr MutationId second_stomach = 9;
inline constexpr MutationId back_muscle = 10;
inline constexpr MutationId scarier_face = 11;
inline constexpr MutationId euphoria = 12;
inline constexpr MutationId long_arms = 13;
inline constexpr MutationId boiling_veins = 14;
inline constexpr MutationId shotgun_shoulders = 15;
inline constexpr MutationId recycle_glands = 16;
inline constexpr MutationId laser_brain = 17;
inline constexpr MutationId last_wish = 18;
inline constexpr MutationId eagle_eyes = 19;
inline constexpr MutationId impact_wrists = 20;
inline constexpr MutationId bolt_marrow = 21;
inline constexpr MutationId stress = 22;
inline constexpr MutationId trigger_fingers = 23;
inline constexpr MutationId sharp_teeths = 24;
inline constexpr MutationId patience = 25;
inline constexpr MutationId hammer_head = 26;
inline constexpr MutationId strong_spirit = 27;
inline constexpr MutationId open_mind = 28;
inline constexpr MutationId heavy_heart = 29;
} // namespace mutation

namespace crown {
inline constexpr CrownId random = 0;
inline constexpr CrownId none = 1;
inline constexpr CrownId death = 2;
inline constexpr CrownId life = 3;
inline constexpr CrownId haste = 4;
inline constexpr CrownId guns = 5;
inline constexpr CrownId hatred = 6;
inline constexpr CrownId blood = 7;
inline constexpr CrownId destiny = 8;
inline constexpr CrownId love = 9;
inline constexpr CrownId luck = 10;
inline constexpr CrownId curses = 11;
inline constexpr CrownId risk = 12;
inline constexpr CrownId protection = 13;
} // namespace crown

} // namespace hvx
