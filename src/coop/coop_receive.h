#pragma once
// What a peer does with the messages that change its game, once the
// controller has checked who sent them.
#include "coop/coop_codec.h"
#include "engine/world.h"

namespace hvx {

void coop_receive_game_start(World& w, const GameStartMessage& m);
void coop_receive_run_restart(World& w, double seed);
void coop_receive_run_start(World& w, double seed);
// Throws CoopError for a player without a record or a choice out of range.
void coop_receive_player_choice(World& w, const PlayerChoiceMessage& m);
void coop_apply_enemy_sync(World& w, const EnemySyncMessage& m);
void coop_apply_player_input(World& w, const PlayerInputMessage& m);
void coop_apply_enemy_list_fix(World& w, const EnemyListFixMessage& m);
void coop_receive_enemy_died(World& w, const EnemyDiedMessage& m);
// The enemy of this level with a co-op number, or nullptr.
class enemy;
enemy* coop_enemy(World& w, double index);

} // namespace hvx
