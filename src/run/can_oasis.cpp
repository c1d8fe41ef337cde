#include "run/can_oasis.h"

#include "run/game_cont.h"

namespace hvx {

HVX_REGISTER(CanOasis)

void CanOasis::create() {
    // The room end advances from 3: an ordinary exit leads to 2-1.
    if (GameCont* gc = game_cont(world())) gc->subarea = 3;
    alarm_[0] = kLife;
}

void CanOasis::alarm(int n) {
    if (n == 0) instance_destroy();
}

} // namespace hvx
