#pragma once
// The bosses and fixed-room pieces that generation places, each boss in
// its own files.
#include "enemies/kinds.h"
#include "world/looks.h"

namespace hvx {

// Every boss.
class boss_enemy : public enemy {
    HVX_OBJECT(boss_enemy, enemy)
};

// The run's loops; 0 outside a run.
double boss_loops(World& world);
// The area's boss song plays.
bool boss_song_playing(World& world);

// The voice lines bosses share: `sound` the first time health falls below
// `share` of the most; the taunt once more than 50 frames pass without a
// player. `said` and `delay` are the boss's own flags.
void boss_voice_below(enemy& boss, double& said, double share, std::string_view sound);
void boss_taunt(enemy& boss, double& said, double& delay, std::string_view sound);

} // namespace hvx

// The captain's office and fight.
#include "bosses/captain.h"
// The second seat fight, opened by the last corpse of area 0.
#include "bosses/nothing2.h"
#include "bosses/ball_mum.h"
#include "bosses/techno_mancer.h"
#include "bosses/hyper_crystal.h"

#include "bosses/bandit_boss.h"
#include "bosses/horror.h"
#include "bosses/hunter.h"
#include "bosses/nothing.h"
#include "bosses/scrap_boss.h"
#include "bosses/seat_hall.h"
