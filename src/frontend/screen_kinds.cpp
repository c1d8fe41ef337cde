#include "frontend/screen_kinds.h"

#include "core/save.h"
#include "core/uber_cont.h"

namespace hvx {

HVX_REGISTER(MenuGen, Instance)
HVX_REGISTER(Menu, Instance)
HVX_REGISTER(MenuOptions, Instance)
HVX_REGISTER(GameOver, Instance)
HVX_REGISTER(Credits, Instance)
HVX_REGISTER(TutorialCont, Instance)
HVX_REGISTER(UnlockScreen, Instance)
HVX_REGISTER(ParButton, Instance)

bool tutorial_pending(World& world) { return uber(world) && save_get_num(world, "game", "tutorial", 1) != 0; }

} // namespace hvx
