#include "frontend/unlocks.h"

#include "core/uber_cont.h"

namespace hvx {

void show_unlock_popup(World& world, std::string text) {
    UberCont* uc = uber(world);
    if (!uc) return;
    uc->unlock_text = std::move(text);
    uc->draw_unlock = 1;
    uc->alarm_[1] = 90; // its handler hides the banner
}

void scrUnlock(Instance&) {}

void scrSendDailyData(World&) {}

} // namespace hvx
