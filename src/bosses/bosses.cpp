#include "bosses/bosses.h"

namespace hvx {

HVX_REGISTER(boss_enemy)
HVX_REGISTER(ScrapBoss)
HVX_REGISTER(Nothing2)
HVX_REGISTER(Last)
HVX_REGISTER(BecomeScrapBoss)
HVX_REGISTER(LilHunter)
HVX_REGISTER(HyperCrystal)
HVX_REGISTER(BallMum)
HVX_REGISTER(TechnoMancer)
HVX_REGISTER(HostileHorror)
HVX_FIELDS(HostileHorror, t) { t.flag("charge", &HostileHorror::charge); }
HVX_REGISTER(LastIntro)
HVX_REGISTER(Nothing2Appear)

void UnbuiltBoss::create() { create_unbuilt(*this); }

} // namespace hvx
