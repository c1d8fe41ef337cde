#pragma once
// The enemy kinds population creates: those built so far, each in its own
// files, and the rest, which stand in with placeholder figures.
#include "enemies/bandit.h"
#include "enemies/enemy.h"
#include "enemies/exploders.h"
#include "enemies/freaks.h"
#include "enemies/guardians.h"
#include "enemies/grunts.h"
#include "enemies/inspectors.h"
#include "enemies/jungle.h"
#include "enemies/maggots.h"
#include "enemies/mimics.h"
#include "enemies/necromancer.h"
#include "enemies/oasis.h"
#include "enemies/rats.h"
#include "enemies/scorpions.h"
#include "enemies/turrets.h"
#include "enemies/zezez.h"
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

// Desert.
HVX_UNBUILT_ENEMY(MeleeBandit)
HVX_UNBUILT_ENEMY(MeleeFake)
HVX_UNBUILT_ENEMY(Sniper)
// Sewers.
HVX_UNBUILT_ENEMY(Gator)
HVX_UNBUILT_ENEMY(BuffGator)
// Scrapyard.
HVX_UNBUILT_ENEMY(Salamander)
HVX_UNBUILT_ENEMY(Raven)
// Caves.
HVX_UNBUILT_ENEMY(LaserCrystal)
HVX_UNBUILT_ENEMY(InvLaserCrystal)
HVX_UNBUILT_ENEMY(LightningCrystal)
HVX_UNBUILT_ENEMY(Spider)
HVX_UNBUILT_ENEMY(InvSpider)
// Frozen city.
HVX_UNBUILT_ENEMY(SnowBot)
HVX_UNBUILT_ENEMY(SnowTank)
HVX_UNBUILT_ENEMY(Wolf)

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
