#include "enemies/kinds.h"

namespace hvx {

HVX_REGISTER(Bandit)
void Bandit::create() { enemy::create(); }
HVX_REGISTER(Maggot)
void Maggot::create() { enemy::create(); }
HVX_REGISTER(MaggotSpawn)
void MaggotSpawn::create() { enemy::create(); }
HVX_REGISTER(BigMaggot)
void BigMaggot::create() { enemy::create(); }
HVX_REGISTER(Scorpion)
void Scorpion::create() { enemy::create(); }
HVX_REGISTER(JungleFly)
void JungleFly::create() { enemy::create(); }
HVX_REGISTER(JungleBandit)
void JungleBandit::create() { enemy::create(); }
HVX_REGISTER(MeleeBandit)
void MeleeBandit::create() { enemy::create(); }
HVX_REGISTER(MeleeFake)
void MeleeFake::create() { enemy::create(); }
HVX_REGISTER(Sniper)
void Sniper::create() { enemy::create(); }
HVX_REGISTER(Crab)
void Crab::create() { enemy::create(); }
HVX_REGISTER(BoneFish)
void BoneFish::create() { enemy::create(); }
HVX_REGISTER(Rat)
void Rat::create() { enemy::create(); }
HVX_REGISTER(Ratking)
void Ratking::create() { enemy::create(); }
HVX_REGISTER(Gator)
void Gator::create() { enemy::create(); }
HVX_REGISTER(BuffGator)
void BuffGator::create() { enemy::create(); }
HVX_REGISTER(Exploder)
void Exploder::create() { enemy::create(); }
HVX_REGISTER(Turtle)
void Turtle::create() { enemy::create(); }
HVX_REGISTER(FireBaller)
void FireBaller::create() { enemy::create(); }
HVX_REGISTER(SuperFireBaller)
void SuperFireBaller::create() { enemy::create(); }
HVX_REGISTER(Salamander)
void Salamander::create() { enemy::create(); }
HVX_REGISTER(Raven)
void Raven::create() { enemy::create(); }
HVX_REGISTER(LaserCrystal)
void LaserCrystal::create() { enemy::create(); }
HVX_REGISTER(InvLaserCrystal)
void InvLaserCrystal::create() { enemy::create(); }
HVX_REGISTER(LightningCrystal)
void LightningCrystal::create() { enemy::create(); }
HVX_REGISTER(Spider)
void Spider::create() { enemy::create(); }
HVX_REGISTER(InvSpider)
void InvSpider::create() { enemy::create(); }
HVX_REGISTER(RhinoFreak)
void RhinoFreak::create() { enemy::create(); }
HVX_REGISTER(ExploFreak)
void ExploFreak::create() { enemy::create(); }
HVX_REGISTER(Freak)
void Freak::create() { enemy::create(); }
HVX_REGISTER(Necromancer)
void Necromancer::create() { enemy::create(); }
HVX_REGISTER(BecomeTurret)
void BecomeTurret::create() { enemy::create(); }
HVX_REGISTER(SnowBot)
void SnowBot::create() { enemy::create(); }
HVX_REGISTER(SnowTank)
void SnowTank::create() { enemy::create(); }
HVX_REGISTER(Wolf)
void Wolf::create() { enemy::create(); }
HVX_REGISTER(Guardian)
void Guardian::create() { enemy::create(); }
HVX_REGISTER(DogGuardian)
void DogGuardian::create() { enemy::create(); }
HVX_REGISTER(Exploguardian)
void Exploguardian::create() { enemy::create(); }
HVX_REGISTER(Jock)
void Jock::create() { enemy::create(); }
HVX_REGISTER(Molefish)
void Molefish::create() { enemy::create(); }
HVX_REGISTER(Molesarge)
void Molesarge::create() { enemy::create(); }
HVX_REGISTER(Grunt)
void Grunt::create() { enemy::create(); }
HVX_REGISTER(EliteGrunt)
void EliteGrunt::create() { enemy::create(); }
HVX_REGISTER(Inspector)
void Inspector::create() { enemy::create(); }
HVX_REGISTER(EliteInspector)
void EliteInspector::create() { enemy::create(); }
HVX_REGISTER(Shielder)
void Shielder::create() { enemy::create(); }
HVX_REGISTER(EliteShielder)
void EliteShielder::create() { enemy::create(); }
HVX_REGISTER(Mimic)
void Mimic::create() { enemy::create(); }
HVX_REGISTER(SuperMimic)
void SuperMimic::create() { enemy::create(); }

} // namespace hvx
