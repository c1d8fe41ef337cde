/*
 * Holds the HVX_REGISTER line for each kind that the header declares with HVX_OBJECT or HVX_KIND.
 */
#include "player/player_kinds.h"

namespace hvx {

HVX_REGISTER(Crown)
HVX_REGISTER(DogSpinAttack)
HVX_REGISTER(CrownIcon)
HVX_REGISTER(CrownPed)
HVX_REGISTER(Ally)
HVX_REGISTER(Tangle)
HVX_REGISTER(Sapling)
HVX_REGISTER(BigDogMissile)
HVX_REGISTER(CrystalShield)
HVX_REGISTER(MeltGhost)
HVX_REGISTER(GammaGuts)

} // namespace hvx
