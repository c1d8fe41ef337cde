#pragma once
// The on-screen touch controls: their base and the five controls that
// level finishing makes. Thin until the touch-control work fills them.
#include "engine/instance.h"

namespace hvx {

class World;

class MobileUI : public Instance {
    HVX_OBJECT(MobileUI, Instance)
  public:
    InstId player = noone; // the local Player it drives
};

HVX_KIND(JoystickMove, MobileUI)
// The aiming stick; `vdis` is its knob's drawn distance in pixels.
class JoystickAttack : public MobileUI {
    HVX_OBJECT(JoystickAttack, MobileUI)
  public:
    double vdis = 0;
};
// The ability button: `rogue_bombing` while a ROGUE's swiped strike is steered.
class ButtonActive : public MobileUI {
    HVX_OBJECT(ButtonActive, MobileUI)
  public:
    double rogue_bombing = 0;
};
// The act button: `active` for the frame a prompt uses it (full opacity),
// `alpha` its opacity, fading when not active.
class ButtonAct : public MobileUI {
    HVX_OBJECT(ButtonAct, MobileUI)
  public:
    double active = 0, alpha = 0;
};
HVX_KIND(ButtonSwap, MobileUI)

// Draws the touch controls for the local player in the screen overlay.
// Not built yet: it draws nothing.
void scrDrawMobileControls(World& world, InstId player);

} // namespace hvx
