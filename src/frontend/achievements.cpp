#include "frontend/achievements.h"

#include "core/save.h"
#include "core/uber_cont.h"

namespace hvx {

void scrAchievement(World& world, int n) {
    UberCont* uc = uber(world);
    if (!uc || n < 0 || n >= kAchievementCount || uc->chiev_have[n] != 0) return;
    uc->chiev_have[n] = 1;
    save_set_val(world, "achievement", n, 1);
}

} // namespace hvx
