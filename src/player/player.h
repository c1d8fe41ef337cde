#pragma once
// The player. Thin: only what the controller's frame cycle and the input
// record read; the step, death and abilities come with the player work.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

class Player : public Instance {
    HVX_OBJECT(Player, Instance)
public:
    void create() override;

    double index = 0; // slot in `global._KeyCont`, key of its PlayerInstance record
    double is_me = 1; // the local player
    double hp = 8, maxhealth = 8;
};

// The player of a slot, or nullptr.
Player* player_of_index(World& world, double index);
// The local player (`is_me`), or nullptr.
Player* local_player(World& world);

} // namespace hvx
