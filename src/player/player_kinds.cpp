#include "player/player_kinds.h"

namespace hvx {

HVX_REGISTER(Revive)
HVX_REGISTER(Crown)
HVX_REGISTER(CrownIcon)
HVX_REGISTER(CrownPed)
HVX_REGISTER(Ally)
HVX_REGISTER(StrongSpiritRefill)
HVX_REGISTER(SkillText)

} // namespace hvx
