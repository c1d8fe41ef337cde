#include "frontend/screen_kinds.h"

#include "core/save.h"
#include "core/uber_cont.h"

namespace hvx {

HVX_REGISTER(MenuOptions)
HVX_REGISTER(Credits)
HVX_REGISTER(TutorialCont)
HVX_REGISTER(UnlockScreen)

bool tutorial_pending(World& world) {
    return uber(world) && save_get_num(world, "game", "tutorial", 1) != 0;
}

} // namespace hvx
