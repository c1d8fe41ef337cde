#include "player/player_kinds.h"

namespace hvx {

HVX_REGISTER(Crown)

} // namespace hvx
