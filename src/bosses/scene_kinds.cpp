#include "bosses/scene_kinds.h"

namespace hvx {

HVX_REGISTER(Cinematic, Instance)

} // namespace hvx
