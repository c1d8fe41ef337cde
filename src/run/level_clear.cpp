/*
 * Adds up several kinds of hostile, then subtracts two kinds; a total of zero or below means the
 * level is clear.
 */
#include "run/level_clear.h"

#include "bosses/bosses.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "player/player_kinds.h"

namespace hvx {

bool scr_check_enemies(const World& w) {
    const int hostile = w.count<enemy>() + w.count<RavenFly>() + w.count<becomenemy>() +
                        w.count<BigMaggotBurrow>() + w.count<WantBoss>();
    return hostile - w.count<Van>() - w.count<BigDogMissile>() > 0;
}

} // namespace hvx
