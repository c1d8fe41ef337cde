#include "bosses/scene_kinds.h"

namespace hvx {

HVX_REGISTER(Cinematic)
HVX_REGISTER(BecomeNothing)
HVX_REGISTER(NothingDeath)
HVX_REGISTER(Nothing2Death)
HVX_REGISTER(NothingSpiral)
HVX_REGISTER(BigDogExplo)

} // namespace hvx
