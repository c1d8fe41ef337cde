/*
 * Registers front-end screen types with the engine and exposes the settings screen's editing_mode
 * as a flag.
 */
#include "frontend/screen_kinds.h"

#include "engine/fields.h"

namespace hvx {

HVX_REGISTER(MenuOptions)
HVX_FIELDS(MenuOptions, t) {
    t.flag("editing_mode", &MenuOptions::editing_mode);
}
HVX_REGISTER(StatChar)
HVX_REGISTER(AchievementSplash)
HVX_REGISTER(DrawStats)
HVX_REGISTER(AchievementsMenu)

} // namespace hvx
