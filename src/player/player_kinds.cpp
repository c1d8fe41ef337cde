#include "player/player_kinds.h"

namespace hvx {

HVX_REGISTER(Crown)
HVX_REGISTER(CrownPed)

} // namespace hvx
