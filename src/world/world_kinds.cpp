#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(Rad)
HVX_REGISTER(BigRad)
HVX_REGISTER(HPPickup)
HVX_REGISTER(AmmoPickup)
HVX_REGISTER(Dust)
HVX_REGISTER(Drip)
HVX_REGISTER(RainSplash)
HVX_REGISTER(CorpseActive)
HVX_REGISTER(YungCuz)

} // namespace hvx
