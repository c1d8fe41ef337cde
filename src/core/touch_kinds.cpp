/*
 * Registers the six touch-control kinds; the drawing function has an empty body.
 */
#include "core/touch_kinds.h"

namespace hvx {

HVX_REGISTER(MobileUI)
HVX_REGISTER(JoystickMove)
HVX_REGISTER(JoystickAttack)
HVX_REGISTER(ButtonActive)
HVX_REGISTER(ButtonAct)
HVX_REGISTER(ButtonSwap)

void scrDrawMobileControls(World&, InstId) {}

} // namespace hvx
