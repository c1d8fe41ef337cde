#pragma once
// The bosses and fixed-room pieces that generation places. Their fights
// come with the bosses subsystem; here they are kinds with a position.
#include "enemies/kinds.h"
#include "projectiles/projectile.h"
#include "world/looks.h"

namespace hvx {

class boss_enemy : public UnbuiltEnemy {
    HVX_OBJECT(boss_enemy, enemy)
};

HVX_KIND(ScrapBoss, boss_enemy)
// The second seat fight: the aim assist and the off-floor kill spare it.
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

// Not an enemy: the office's piece, wearing its looks until its own
// behaviour comes.
inline constexpr char kPieceMask[] = "mskBandit";
using PieceLooks = Dressed<Instance, kPieceMask>;

class LastIntro : public PieceLooks {
    HVX_OBJECT(LastIntro, Instance)
};

// The second seat-boss fight's appearance, opened by the last corpse of
// area 0.
HVX_KIND(Nothing2Appear, Instance)

// The police captain's and the second seat boss's glowing shots.
HVX_KIND(LastBall, projectile)
HVX_KIND(Halvorax2Ball, projectile)

} // namespace hvx

#include "bosses/bandit_boss.h"
#include "bosses/nothing.h"
#include "bosses/seat_hall.h"
