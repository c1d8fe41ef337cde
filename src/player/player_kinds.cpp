#include "player/player_kinds.h"

namespace hvx {

HVX_REGISTER(Revive)
HVX_REGISTER(Crown)
HVX_REGISTER(DogSpinAttack)
HVX_REGISTER(CrownIcon)
HVX_REGISTER(CrownPed)
HVX_REGISTER(Ally)
HVX_REGISTER(Tangle)
HVX_REGISTER(Sapling)

} // namespace hvx
