#pragma once
// Front-end screens and scenes that other code names before their own work
// builds them. Thin: the settings screen and the credits come later.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

// The settings screen; `editing_mode` 1 while it moves or remaps the controls.
class MenuOptions : public Instance {
    HVX_OBJECT(MenuOptions, Instance)
  public:
    double editing_mode = 0;
};

// The statistics buttons and the achievement banner.
HVX_KIND(StatChar, Instance)
HVX_KIND(AchievementSplash, Instance)
// The statistics and achievements screens; the spiral keeps its letterbox under them.
HVX_KIND(DrawStats, Instance)
HVX_KIND(AchievementsMenu, Instance)

} // namespace hvx

#include "frontend/credits.h"
