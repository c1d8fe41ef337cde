#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(Rad, Instance)
HVX_REGISTER(HPPickup, Instance)
HVX_REGISTER(AmmoPickup, Instance)
HVX_REGISTER(Dust, Instance)
HVX_REGISTER(Drip, Instance)
HVX_REGISTER(RainSplash, Instance)
HVX_REGISTER(CorpseActive, Corpse)
HVX_REGISTER(YungCuz, Instance)

} // namespace hvx
