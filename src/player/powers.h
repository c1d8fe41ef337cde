#pragma once
// The characters' active abilities, run by the player's step once a step
// inside its error guard.
namespace hvx {

class Player;

// Each character's block tests `race` itself.
void scrPowers(Player& p);

} // namespace hvx
