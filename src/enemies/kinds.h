#pragma once
// The enemy kinds population creates: those built so far, each in its own
// files, and the rest, which stand in with placeholder figures.
#include "enemies/bandit.h"
#include "enemies/caves.h"
#include "enemies/enemy.h"
#include "enemies/exploders.h"
#include "enemies/gators.h"
#include "enemies/freaks.h"
#include "enemies/guardians.h"
#include "enemies/grunts.h"
#include "enemies/police_control.h"
#include "enemies/jungle.h"
#include "enemies/maggots.h"
#include "enemies/mimics.h"
#include "enemies/necromancer.h"
#include "enemies/oasis.h"
#include "enemies/rats.h"
#include "enemies/ravens.h"
#include "enemies/scorpions.h"
#include "enemies/scrapyard.h"
#include "enemies/turrets.h"
#include "enemies/zezez.h"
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


#undef HVX_UNBUILT_ENEMY

// Enemy states outside the enemy base that still keep a level open: a
// raven in flight, a thing about to become an enemy.
// A prop that wakes into an enemy.
HVX_KIND(becomenemy, prop)

} // namespace hvx
