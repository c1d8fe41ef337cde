#pragma once
// The bosses and fixed-room pieces that generation places. The built
// bosses have their own files; the rest stand in until their fights come.
#include "enemies/kinds.h"
#include "world/looks.h"

namespace hvx {

// Every boss, built or waiting.
class boss_enemy : public enemy {
    HVX_OBJECT(boss_enemy, enemy)
};

// The run's loops; 0 outside a run.
double boss_loops(World& world);
// The area's boss song plays.
bool boss_song_playing(World& world);

// A boss whose fight is not built yet: it stands in as an UnbuiltEnemy does.
class UnbuiltBoss : public boss_enemy {
public:
    void create() override;
};

#define HVX_UNBUILT_BOSS(Name)                                                                                         \
    class Name : public UnbuiltBoss {                                                                                  \
        HVX_OBJECT(Name, boss_enemy)                                                                                   \
    };

HVX_UNBUILT_BOSS(HyperCrystal)
HVX_UNBUILT_BOSS(BallMum)
HVX_UNBUILT_BOSS(TechnoMancer)

#undef HVX_UNBUILT_BOSS

} // namespace hvx

// The captain's office and fight.
#include "bosses/captain.h"
// The second seat fight, opened by the last corpse of area 0.
#include "bosses/nothing2.h"

#include "bosses/bandit_boss.h"
#include "bosses/horror.h"
#include "bosses/hunter.h"
#include "bosses/nothing.h"
#include "bosses/scrap_boss.h"
#include "bosses/seat_hall.h"
