#pragma once
// The bosses and fixed-room pieces that generation places. Their fights
// come with the bosses subsystem; here they are kinds with a position.
#include "enemies/enemy.h"
#include "world/kinds.h"

namespace hvx {

class boss_enemy : public enemy {
    HVX_OBJECT(boss_enemy, enemy)
public:
    bool is_boss() const override { return true; }
};

HVX_KIND(BecomeScrapBoss, boss_enemy)
HVX_KIND(LilHunter, boss_enemy)
HVX_KIND(HyperCrystal, boss_enemy)
HVX_KIND(BallMum, boss_enemy)
HVX_KIND(TechnoMancer, boss_enemy)
HVX_KIND(HostileHorror, boss_enemy)

// Not enemies: the area-1 boss director and the seat hall's and office's pieces.
HVX_KIND(WantBoss, Instance)
HVX_KIND(HalvoraxStatue, Instance)
HVX_KIND(BigGeneratorInactive, Instance)
HVX_KIND(NothingInactive, Instance)
HVX_KIND(LastIntro, Instance)

} // namespace hvx
