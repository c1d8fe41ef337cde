#include "projectiles/shot_kinds.h"

namespace hvx {

HVX_REGISTER(ToxicGas)
HVX_REGISTER(TrapFire)
HVX_REGISTER(PopoNade)

} // namespace hvx
