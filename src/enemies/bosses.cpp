/*
 * Registers the boss and room-piece kinds and gives each its create through one of two macros.
 * Bosses run the plain enemy create with no row of stats, while pieces are dressed by dress_kind
 * under their own class name, so renaming a piece's class also changes the name passed there.
 */
#include "enemies/bosses.h"

#include "world/looks.h"

namespace hvx {

HVX_REGISTER(boss_enemy)

#define HVX_BOSS_KIND(Name)                                                                                            \
    HVX_REGISTER(Name)                                                                                     \
    void Name::create() { enemy::create(); }
#define HVX_PIECE_KIND(Name)                                                                                           \
    HVX_REGISTER(Name)                                                                                       \
    void Name::create() { dress_kind(*this, #Name, "mskBandit"); }

HVX_BOSS_KIND(BecomeScrapBoss)
HVX_BOSS_KIND(LilHunter)
HVX_BOSS_KIND(HyperCrystal)
HVX_BOSS_KIND(BallMum)
HVX_BOSS_KIND(TechnoMancer)
HVX_BOSS_KIND(HostileHorror)
HVX_PIECE_KIND(WantBoss)
HVX_PIECE_KIND(HalvoraxStatue)
HVX_PIECE_KIND(BigGeneratorInactive)
HVX_PIECE_KIND(NothingInactive)
HVX_PIECE_KIND(LastIntro)

} // namespace hvx
