#pragma once
// The on-screen touch controls: their base and the five controls that
// level finishing makes. Thin until the touch-control work fills them.
#include "engine/instance.h"

namespace hvx {

class MobileUI : public Instance {
    HVX_OBJECT(MobileUI, Instance)
  public:
    InstId player = noone; // the local Player it drives
};

class JoystickMove : public MobileUI {
    HVX_OBJECT(JoystickMove, MobileUI)
};
class JoystickAttack : public MobileUI {
    HVX_OBJECT(JoystickAttack, MobileUI)
};
class ButtonActive : public MobileUI {
    HVX_OBJECT(ButtonActive, MobileUI)
};
class ButtonAct : public MobileUI {
    HVX_OBJECT(ButtonAct, MobileUI)
};
class ButtonSwap : public MobileUI {
    HVX_OBJECT(ButtonSwap, MobileUI)
};

} // namespace hvx
