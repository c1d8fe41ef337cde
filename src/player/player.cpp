#include "player/player.h"

namespace hvx {

HVX_REGISTER(Player, Instance)

void Player::create() { persistent = true; }

Player* player_of_index(World& world, double index) {
    Player* found = nullptr;
    world.with<Player>([&](Player& p) {
        if (!found && p.index == index) found = &p;
    });
    return found;
}

Player* local_player(World& world) {
    Player* found = nullptr;
    world.with<Player>([&](Player& p) {
        if (!found && p.is_me) found = &p;
    });
    return found;
}

} // namespace hvx
