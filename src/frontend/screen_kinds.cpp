#include "frontend/screen_kinds.h"

namespace hvx {

HVX_REGISTER(MenuOptions)
HVX_REGISTER(StatChar)
HVX_REGISTER(AchievementSplash)

} // namespace hvx
