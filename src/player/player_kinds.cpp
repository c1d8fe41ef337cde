#include "player/player_kinds.h"

namespace hvx {

HVX_REGISTER(Revive, hitme)
HVX_REGISTER(Crown, Instance)
HVX_REGISTER(Ally, hitme)

} // namespace hvx
