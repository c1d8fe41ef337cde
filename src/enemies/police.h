#pragma once
// The police faction's arrivals: the portal that brings units, and the
// per-level triggers that call portals and vans.
#include "enemies/enemy.h"
#include "engine/instance.h"

namespace hvx {

class ROVUSpawn : public Instance {
    HVX_OBJECT(ROVUSpawn, Instance)
public:
    void create() override;
    // Draws from stream 8 looking for a free floor cell near the player;
    // bounded (see the source).
    static constexpr int kPlaceTries = 100;
};

class WantPopo : public Instance {
    HVX_OBJECT(WantPopo, Instance)
public:
    void create() override;
    double enemies_at_start = 0;
};

// The police van; the player boards it through the act prompt. It never
// keeps a level open.
class Van : public enemy {
    HVX_OBJECT(Van, enemy)
public:
    double can_hq = 0, drawspr = -1;
};

// A necromancer's revive circle; a dying MELTING inside one turns SKELETON.
HVX_KIND(ReviveCircle, Instance)

class WantVan : public Instance {
    HVX_OBJECT(WantVan, Instance)
public:
    void create() override;
    double enemies_at_start = 0;
};

} // namespace hvx
