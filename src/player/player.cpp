#include "player/player.h"

namespace hvx {

HVX_REGISTER(Player)

void Player::create() {
    hitme::create();
    persistent = true;
    index = 0;
}

namespace {

template <class F> Player* first_player_where(World& world, F&& pred) {
    Player* found = nullptr;
    world.with<Player>([&](Player& p) {
        if (!found && pred(p)) found = &p;
    });
    return found;
}

} // namespace

Player* player_of_index(World& world, double index) {
    return first_player_where(world, [index](const Player& p) { return p.index == index; });
}

Player* find_local_player(World& world) {
    return first_player_where(world, [](const Player& p) { return p.is_me != 0; });
}

} // namespace hvx
