#pragma once
// Front-end screens and scenes that other code names before their own work
// builds them. Thin: the menus, the tutorial and the cards come later.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

// The campfire scene's level generator and its menu.
class MenuGen : public Instance {
    HVX_OBJECT(MenuGen, Instance)
};
class Menu : public Instance {
    HVX_OBJECT(Menu, Instance)
};

class MenuOptions : public Instance {
    HVX_OBJECT(MenuOptions, Instance)
};

class GameOver : public Instance {
    HVX_OBJECT(GameOver, Instance)
};

class Credits : public Instance {
    HVX_OBJECT(Credits, Instance)
};

class TutorialCont : public Instance {
    HVX_OBJECT(TutorialCont, Instance)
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

// The menu buttons that the digit keys press.
class ParButton : public Instance {
    HVX_OBJECT(ParButton, Instance)
};

} // namespace hvx
