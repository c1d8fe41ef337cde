#pragma once
// Front-end screens and scenes that other code names before their own work
// builds them. Thin: the menus, the tutorial and the cards come later.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

HVX_KIND(MenuOptions, Instance)

HVX_KIND(Credits, Instance)

class TutorialCont : public Instance {
    HVX_OBJECT(TutorialCont, Instance)
public:
    double pos = 0, doin = 0; // the prompt shown; a move to the next is pending
};
// Whether runs start with the tutorial: the main save's flag. With no
// controller (level tools, tests) there is no save and so no tutorial.
bool tutorial_pending(World& world);

// The card announcing an unlocked character or skin; made hidden, shown
// once the local player is gone.
class UnlockScreen : public Instance {
    HVX_OBJECT(UnlockScreen, Instance)
  public:
    double race = 0, skin = 0;
};

} // namespace hvx
