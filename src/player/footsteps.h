#pragma once
// A MELTING's turn into SKELETON, and the footsteps in time with the walk.
namespace hvx {

class Player;

// Run as the dying MELTING (its hp already 1): a new character at level 1
// without mutations, in single play only.
void scrTurnIntoSkeleton(Player& p);

// At the end of every step: a footstep sound on the walk frames, chosen by
// character group and floor material, and EXTRA FEET's dust.
void scrFootSteps(Player& p);

} // namespace hvx
