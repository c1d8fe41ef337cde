#include "core/touch_kinds.h"

namespace hvx {

HVX_REGISTER(MobileUI, Instance)
HVX_REGISTER(JoystickMove, MobileUI)
HVX_REGISTER(JoystickAttack, MobileUI)
HVX_REGISTER(ButtonActive, MobileUI)
HVX_REGISTER(ButtonAct, MobileUI)
HVX_REGISTER(ButtonSwap, MobileUI)

} // namespace hvx
