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

// The second seat fight: the aim assist and the off-floor kill spare it.
HVX_UNBUILT_BOSS(Nothing2)
HVX_UNBUILT_BOSS(BallMum)
HVX_UNBUILT_BOSS(TechnoMancer)

#undef HVX_UNBUILT_BOSS

// Its crystals' orbit radius is its light's reach in the dark.
class HyperCrystal : public UnbuiltBoss {
    HVX_OBJECT(HyperCrystal, boss_enemy)
public:
    double dist = 0;
};

// The second seat-boss fight's appearance, opened by the last corpse of
// area 0.
HVX_KIND(Nothing2Appear, Instance)

} // namespace hvx

// The captain's office and fight.
#include "bosses/captain.h"

#include "bosses/bandit_boss.h"
#include "bosses/horror.h"
#include "bosses/hunter.h"
#include "bosses/nothing.h"
#include "bosses/scrap_boss.h"
#include "bosses/seat_hall.h"
