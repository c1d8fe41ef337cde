#pragma once
// The characters' active abilities, run by the player's step once a step
// inside its error guard.
namespace hvx {

class Player;
class PortalStrike;
class World;

// Each character's block tests `race` itself.
void scrPowers(Player& p);

// ROGUE's strike at (x, y), paid with a charge; without one, the
// out-of-charges sound (unless it is already playing) and nullptr.
PortalStrike* rogue_strike_at(World& w, Player& p, double x, double y);

} // namespace hvx
