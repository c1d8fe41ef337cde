#include "bosses/scene_kinds.h"

namespace hvx {

HVX_REGISTER(Cinematic)
HVX_REGISTER(Nothing2Death)
HVX_REGISTER(Nothing2Corpse)
HVX_REGISTER(NothingSpiral)

} // namespace hvx
