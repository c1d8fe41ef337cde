#include "bosses/scene_kinds.h"

namespace hvx {

HVX_REGISTER(Cinematic)

} // namespace hvx
