/*
 * Registers the types of shots and bursts that other code creates.
 */
#include "projectiles/shot_kinds.h"

namespace hvx {

HVX_REGISTER(ToxicGas)
HVX_REGISTER(TrapFire)
HVX_REGISTER(PopoNade)
HVX_REGISTER(SharpTeeth)
HVX_REGISTER(FlameBurst)
HVX_REGISTER(DragonBurst)

} // namespace hvx
