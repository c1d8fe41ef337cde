#pragma once
// The player. Thin: only what the controller's frame cycle and the input
// record read; the step, death and abilities come with the player work.
#include "engine/world.h"
#include "player/hitme.h"

namespace hvx {

class Player : public hitme {
    HVX_OBJECT(Player, hitme)
public:
    void create() override;

    double is_me = 1; // the local player; `index` is its slot in `global._KeyCont`
};

// The player of a slot, or nullptr.
Player* player_of_index(World& world, double index);
// The local player (`is_me`), or nullptr.
Player* find_local_player(World& world);

} // namespace hvx
