#include "render/drawn_game.h"

namespace hvx::test {

HVX_REGISTER(CardCaller)

// What the boss intro does to the controller to show its card.
void CardCaller::step() {
    UberCont& uc = *uber(world());
    uc.bossintro = 1;
    uc.boss = boss;
    uc.bossx = 320;
    uc.bossnamex = 0;
    uc.splat_index = 0;
    uc.paused = uc.want_pause = uc.getpauseimg = 1;
    uc.alarm_[2] = 40;
    instance_destroy();
}

} // namespace hvx::test
