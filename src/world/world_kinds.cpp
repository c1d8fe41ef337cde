#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(YungCuz)

} // namespace hvx
