#pragma once
// The enemy kinds population creates: those built so far, each in its own
// files, and the rest, which stand in with placeholder figures.
#include "enemies/bandit.h"
#include "enemies/enemy.h"
#include "enemies/exploders.h"
#include "enemies/grunts.h"
#include "enemies/inspectors.h"
#include "enemies/maggots.h"
#include "enemies/mimics.h"
#include "enemies/rats.h"
#include "enemies/scorpions.h"
#include "world/props.h"
#include "enemies/shielders.h"

namespace hvx {

// A kind whose own behaviour is not built yet: its looks by name, one hit
// point and nothing to decide.
class UnbuiltEnemy : public enemy {
public:
    void create() override;
};

// The creation of such a stand-in, an enemy's or a boss's.
void create_unbuilt(enemy& e);

#define HVX_UNBUILT_ENEMY(Name)                                                                                        \
    class Name : public UnbuiltEnemy {                                                                                 \
        HVX_OBJECT(Name, enemy)                                                                                        \
    };

// Desert, oasis and jungle.
HVX_UNBUILT_ENEMY(JungleFly)
HVX_UNBUILT_ENEMY(JungleBandit)
HVX_UNBUILT_ENEMY(MeleeBandit)
HVX_UNBUILT_ENEMY(MeleeFake)
HVX_UNBUILT_ENEMY(Sniper)
HVX_UNBUILT_ENEMY(Crab)
HVX_UNBUILT_ENEMY(BoneFish)
// Sewers.
HVX_UNBUILT_ENEMY(Gator)
HVX_UNBUILT_ENEMY(BuffGator)
HVX_UNBUILT_ENEMY(Turtle)
HVX_UNBUILT_ENEMY(FireBaller)
HVX_UNBUILT_ENEMY(SuperFireBaller)
// Scrapyard.
HVX_UNBUILT_ENEMY(Salamander)
HVX_UNBUILT_ENEMY(Raven)
// Caves.
// A crystal's `explode`: 1 once armed to burst (at its frame alarm 4).
#define HVX_UNBUILT_CRYSTAL(Name)                                                                                      \
    class Name : public UnbuiltEnemy {                                                                                 \
        HVX_OBJECT(Name, enemy)                                                                                        \
    public:                                                                                                            \
        double explode = 0;                                                                                            \
    };
HVX_UNBUILT_CRYSTAL(LaserCrystal)
HVX_UNBUILT_CRYSTAL(InvLaserCrystal)
HVX_UNBUILT_CRYSTAL(LightningCrystal)
#undef HVX_UNBUILT_CRYSTAL
HVX_UNBUILT_ENEMY(Spider)
HVX_UNBUILT_ENEMY(InvSpider)
// Labs.
HVX_UNBUILT_ENEMY(RhinoFreak)
HVX_UNBUILT_ENEMY(ExploFreak)
HVX_UNBUILT_ENEMY(Freak)
HVX_UNBUILT_ENEMY(Necromancer)
HVX_UNBUILT_ENEMY(BecomeTurret)
// Frozen city.
HVX_UNBUILT_ENEMY(SnowBot)
HVX_UNBUILT_ENEMY(SnowTank)
HVX_UNBUILT_ENEMY(Wolf)
// Palace.
HVX_UNBUILT_ENEMY(Guardian)
// The vault statues' guardians.
HVX_UNBUILT_ENEMY(CrownGuardian)
HVX_UNBUILT_ENEMY(DogGuardian)
HVX_UNBUILT_ENEMY(Exploguardian)
// Zezez.
HVX_UNBUILT_ENEMY(Jock)
HVX_UNBUILT_ENEMY(Molefish)
HVX_UNBUILT_ENEMY(Molesarge)

#undef HVX_UNBUILT_ENEMY

// Enemy states outside the enemy base that still keep a level open: a
// raven in flight, a thing about to become an enemy.
// The raven in flight: `z` its height offset, `right` its facing; a stuck bolt falls out of it.
// A shadow only when the raven it was gave it one.
class RavenFly : public Instance {
    HVX_OBJECT(RavenFly, Instance)
public:
    double z = 0, right = 1;
    double spr_shadow = -1, spr_shadow_x = 0, spr_shadow_y = 0;
};
// A prop that wakes into an enemy.
HVX_KIND(becomenemy, prop)

} // namespace hvx
