#pragma once
// The enemy kinds population creates, each an `enemy` placed by position.
#include "enemies/enemy.h"

namespace hvx {

// Desert, oasis and jungle.
HVX_KIND(Bandit, enemy)
HVX_KIND(Maggot, enemy)
HVX_KIND(MaggotSpawn, enemy)
HVX_KIND(BigMaggot, enemy)
HVX_KIND(Scorpion, enemy)
HVX_KIND(JungleFly, enemy)
HVX_KIND(JungleBandit, enemy)
HVX_KIND(MeleeBandit, enemy)
HVX_KIND(MeleeFake, enemy)
HVX_KIND(Sniper, enemy)
HVX_KIND(Crab, enemy)
HVX_KIND(BoneFish, enemy)
// Sewers.
HVX_KIND(Rat, enemy)
HVX_KIND(Ratking, enemy)
HVX_KIND(Gator, enemy)
HVX_KIND(BuffGator, enemy)
HVX_KIND(Exploder, enemy)
HVX_KIND(Turtle, enemy)
HVX_KIND(FireBaller, enemy)
HVX_KIND(SuperFireBaller, enemy)
// Scrapyard.
HVX_KIND(Salamander, enemy)
HVX_KIND(Raven, enemy)
// A raven in flight: `z` its height offset, `right` its facing.
class RavenFly : public Instance {
    HVX_OBJECT(RavenFly, Instance)
  public:
    double z = 0, right = 1;
};
// Caves.
HVX_KIND(LaserCrystal, enemy)
HVX_KIND(InvLaserCrystal, enemy)
HVX_KIND(LightningCrystal, enemy)
HVX_KIND(Spider, enemy)
HVX_KIND(InvSpider, enemy)
// Labs.
HVX_KIND(RhinoFreak, enemy)
HVX_KIND(ExploFreak, enemy)
HVX_KIND(Freak, enemy)
HVX_KIND(Necromancer, enemy)
HVX_KIND(BecomeTurret, enemy)
// Frozen city.
HVX_KIND(SnowBot, enemy)
HVX_KIND(SnowTank, enemy)
HVX_KIND(Wolf, enemy)
// Palace.
HVX_KIND(Guardian, enemy)
HVX_KIND(DogGuardian, enemy)
HVX_KIND(Exploguardian, enemy)
// Zezez.
HVX_KIND(Jock, enemy)
HVX_KIND(Molefish, enemy)
HVX_KIND(Molesarge, enemy)
// Police headquarters.
HVX_KIND(Grunt, enemy)
HVX_KIND(EliteGrunt, enemy)
HVX_KIND(Inspector, enemy)
HVX_KIND(EliteInspector, enemy)
HVX_KIND(Shielder, enemy)
HVX_KIND(EliteShielder, enemy)
// Chest mimics.
HVX_KIND(Mimic, enemy)
HVX_KIND(SuperMimic, enemy)

} // namespace hvx
