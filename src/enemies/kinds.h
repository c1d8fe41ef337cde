#pragma once
// The enemy kinds population creates: those built so far, each in its own
// files, and the rest, which stand in with placeholder figures.
#include "enemies/bandit.h"
#include "enemies/caves.h"
#include "enemies/enemy.h"
#include "enemies/exploders.h"
#include "enemies/gators.h"
#include "enemies/grunts.h"
#include "enemies/inspectors.h"
#include "enemies/maggots.h"
#include "enemies/mimics.h"
#include "enemies/rats.h"
#include "enemies/ravens.h"
#include "enemies/scorpions.h"
#include "enemies/scrapyard.h"
#include "world/props.h"
#include "enemies/shielders.h"
#include "enemies/snow.h"
#include "enemies/snow_tanks.h"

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
HVX_UNBUILT_ENEMY(Crab)
HVX_UNBUILT_ENEMY(BoneFish)
// Sewers.
HVX_UNBUILT_ENEMY(Turtle)
HVX_UNBUILT_ENEMY(FireBaller)
HVX_UNBUILT_ENEMY(SuperFireBaller)
// Labs.
HVX_UNBUILT_ENEMY(RhinoFreak)
HVX_UNBUILT_ENEMY(ExploFreak)
HVX_UNBUILT_ENEMY(Freak)
HVX_UNBUILT_ENEMY(Necromancer)
HVX_UNBUILT_ENEMY(BecomeTurret)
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
// A prop that wakes into an enemy.
HVX_KIND(becomenemy, prop)

} // namespace hvx
