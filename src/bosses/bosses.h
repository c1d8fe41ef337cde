#pragma once
// The bosses and fixed-room pieces that generation places. Their fights
// come with the bosses subsystem; here they are kinds with a position.
#include "enemies/kinds.h"
#include "world/looks.h"

namespace hvx {

class boss_enemy : public UnbuiltEnemy {
    HVX_OBJECT(boss_enemy, enemy)
};

HVX_KIND(BanditBoss, boss_enemy)
HVX_KIND(ScrapBoss, boss_enemy)
// The seat-boss fights: the aim assist and the off-floor kill spare them.
HVX_KIND(Nothing, boss_enemy)
HVX_KIND(Nothing2, boss_enemy)
HVX_KIND(Last, boss_enemy)
HVX_KIND(BecomeScrapBoss, boss_enemy)
HVX_KIND(LilHunter, boss_enemy)
HVX_KIND(HyperCrystal, boss_enemy)
HVX_KIND(BallMum, boss_enemy)
HVX_KIND(TechnoMancer, boss_enemy)
// The rad-hoarding horror; rads feed it while it is not firing.
class HostileHorror : public boss_enemy {
    HVX_OBJECT(HostileHorror, boss_enemy)
public:
    double charge = 0; // 1 while it fires
};

// Not enemies: the area-1 boss director and the seat hall's and office's
// pieces, wearing their looks until their own behaviour comes.
inline constexpr char kPieceMask[] = "mskBandit";
using PieceLooks = Dressed<Instance, kPieceMask>;

class WantBoss : public PieceLooks {
    HVX_OBJECT(WantBoss, Instance)
};
class HalvoraxStatue : public PieceLooks {
    HVX_OBJECT(HalvoraxStatue, Instance)
};
class BigGeneratorInactive : public PieceLooks {
    HVX_OBJECT(BigGeneratorInactive, Instance)
};
class NothingInactive : public PieceLooks {
    HVX_OBJECT(NothingInactive, Instance)
};
class LastIntro : public PieceLooks {
    HVX_OBJECT(LastIntro, Instance)
};

// The second seat-boss fight's appearance, opened by the last corpse of
// area 0.
HVX_KIND(Nothing2Appear, Instance)

} // namespace hvx
