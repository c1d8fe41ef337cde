#include "enemies/kinds.h"

namespace hvx {

HVX_REGISTER(Bandit, enemy)
void Bandit::create() { enemy::create(); }
HVX_REGISTER(Maggot, enemy)
void Maggot::create() { enemy::create(); }
HVX_REGISTER(MaggotSpawn, enemy)
void MaggotSpawn::create() { enemy::create(); }
HVX_REGISTER(BigMaggot, enemy)
void BigMaggot::create() { enemy::create(); }
HVX_REGISTER(Scorpion, enemy)
void Scorpion::create() { enemy::create(); }
HVX_REGISTER(JungleFly, enemy)
void JungleFly::create() { enemy::create(); }
HVX_REGISTER(JungleBandit, enemy)
void JungleBandit::create() { enemy::create(); }
HVX_REGISTER(MeleeBandit, enemy)
void MeleeBandit::create() { enemy::create(); }
HVX_REGISTER(MeleeFake, enemy)
void MeleeFake::create() { enemy::create(); }
HVX_REGISTER(Sniper, enemy)
void Sniper::create() { enemy::create(); }
HVX_REGISTER(Crab, enemy)
void Crab::create() { enemy::create(); }
HVX_REGISTER(BoneFish, enemy)
void BoneFish::create() { enemy::create(); }
HVX_REGISTER(Rat, enemy)
void Rat::create() { enemy::create(); }
HVX_REGISTER(Ratking, enemy)
void Ratking::create() { enemy::create(); }
HVX_REGISTER(Gator, enemy)
void Gator::create() { enemy::create(); }
HVX_REGISTER(BuffGator, enemy)
void BuffGator::create() { enemy::create(); }
HVX_REGISTER(Exploder, enemy)
void Exploder::create() { enemy::create(); }
HVX_REGISTER(Turtle, enemy)
void Turtle::create() { enemy::create(); }
HVX_REGISTER(FireBaller, enemy)
void FireBaller::create() { enemy::create(); }
HVX_REGISTER(SuperFireBaller, enemy)
void SuperFireBaller::create() { enemy::create(); }
HVX_REGISTER(Salamander, enemy)
void Salamander::create() { enemy::create(); }
HVX_REGISTER(Raven, enemy)
void Raven::create() { enemy::create(); }
HVX_REGISTER(LaserCrystal, enemy)
void LaserCrystal::create() { enemy::create(); }
HVX_REGISTER(InvLaserCrystal, enemy)
void InvLaserCrystal::create() { enemy::create(); }
HVX_REGISTER(LightningCrystal, enemy)
void LightningCrystal::create() { enemy::create(); }
HVX_REGISTER(Spider, enemy)
void Spider::create() { enemy::create(); }
HVX_REGISTER(InvSpider, enemy)
void InvSpider::create() { enemy::create(); }
HVX_REGISTER(RhinoFreak, enemy)
void RhinoFreak::create() { enemy::create(); }
HVX_REGISTER(ExploFreak, enemy)
void ExploFreak::create() { enemy::create(); }
HVX_REGISTER(Freak, enemy)
void Freak::create() { enemy::create(); }
HVX_REGISTER(Necromancer, enemy)
void Necromancer::create() { enemy::create(); }
HVX_REGISTER(BecomeTurret, enemy)
void BecomeTurret::create() { enemy::create(); }
HVX_REGISTER(SnowBot, enemy)
void SnowBot::create() { enemy::create(); }
HVX_REGISTER(SnowTank, enemy)
void SnowTank::create() { enemy::create(); }
HVX_REGISTER(Wolf, enemy)
void Wolf::create() { enemy::create(); }
HVX_REGISTER(Guardian, enemy)
void Guardian::create() { enemy::create(); }
HVX_REGISTER(DogGuardian, enemy)
void DogGuardian::create() { enemy::create(); }
HVX_REGISTER(Exploguardian, enemy)
void Exploguardian::create() { enemy::create(); }
HVX_REGISTER(Jock, enemy)
void Jock::create() { enemy::create(); }
HVX_REGISTER(Molefish, enemy)
void Molefish::create() { enemy::create(); }
HVX_REGISTER(Molesarge, enemy)
void Molesarge::create() { enemy::create(); }
HVX_REGISTER(Grunt, enemy)
void Grunt::create() { enemy::create(); }
HVX_REGISTER(EliteGrunt, enemy)
void EliteGrunt::create() { enemy::create(); }
HVX_REGISTER(Inspector, enemy)
void Inspector::create() { enemy::create(); }
HVX_REGISTER(EliteInspector, enemy)
void EliteInspector::create() { enemy::create(); }
HVX_REGISTER(Shielder, enemy)
void Shielder::create() { enemy::create(); }
HVX_REGISTER(EliteShielder, enemy)
void EliteShielder::create() { enemy::create(); }
HVX_REGISTER(Mimic, enemy)
void Mimic::create() { enemy::create(); }
HVX_REGISTER(SuperMimic, enemy)
void SuperMimic::create() { enemy::create(); }

} // namespace hvx
