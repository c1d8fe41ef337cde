#pragma once
// Front-end screens and scenes that other code names before their own work
// builds them. Thin: the menus, the tutorial and the cards come later.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

// The campfire scene's level generator and its menu.
HVX_KIND(MenuGen, Instance)
HVX_KIND(Menu, Instance)
// The campfire of that scene; the rare campfire song plays only while one exists.
HVX_KIND(Campfire, Instance)

// The settings screen; `editing_mode` 1 while it moves or remaps the controls.
class MenuOptions : public Instance {
    HVX_OBJECT(MenuOptions, Instance)
  public:
    double editing_mode = 0;
};

// The character-select and statistics buttons, and the achievement banner.
HVX_KIND(CharSelect, Instance)
HVX_KIND(StatChar, Instance)
HVX_KIND(AchievementSplash, Instance)

HVX_KIND(GameOver, Instance)

HVX_KIND(Credits, Instance)

HVX_KIND(TutorialCont, Instance)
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
HVX_KIND(ParButton, Instance)

} // namespace hvx
