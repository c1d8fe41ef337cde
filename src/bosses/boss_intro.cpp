/*
 * Turns a boss's request into a paused card; all checks come before the first write, so a refused
 * request leaves the controller's fields as they were.
 */
#include "bosses/boss_intro.h"

#include "coop/coop_kinds.h"
#include "core/uber_cont.h"
#include "player/player.h"

namespace hvx {

void scrBossIntro(World& world, BossIntroId id) {
    UberCont* uc = uber(world);
    if (!uc || world.exists<CoopController>()) return;
    if (!uc->opt_bossintro || !world.exists<Player>()) return;
    uc->getpauseimg = 1;
    uc->want_pause = 1;
    uc->bossintro = 1;
    uc->boss = id;
    uc->splat_index = 0;
    uc->bossnamex = 0;
    uc->bossx = 320;
    uc->paused = 1;
    uc->alarm_[2] = kBossCardFrames;
}

} // namespace hvx
