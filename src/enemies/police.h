#pragma once
// The police faction's arrivals: the per-level triggers that call them as
// a level empties, the portal that brings a squad (or a freak on late
// loops) and the portal that brings a van.
#include "enemies/enemy.h"
#include "engine/instance.h"

namespace hvx {

class GameCont;

// The loop the police escalate by: area 0 is entered only after a loop
// has been counted, so it counts one less there.
double police_loop(const GameCont& gc);
// Arms every van trigger: the next thinning may call one van.
void arm_van_triggers(World& w);

// Two police portals once the level's enemies are thinned out.
class WantPopo : public Instance {
    HVX_OBJECT(WantPopo, Instance)
public:
    void create() override;
    void step() override;

    double enemies = 0;     // live enemies when it was made
    double spawnmoment = 0; // the share of them left that calls the police
};

// One van portal on the same terms, once a police death armed it.
class WantVan : public Instance {
    HVX_OBJECT(WantVan, Instance)
public:
    void create() override;
    void step() override;

    double enemies = 0, spawnmoment = 0;
    double canspawn = 0;
};

// The police portal: it finds free floor near a player, charges, closes
// and releases its squad 12 frames into the close.
class ROVUSpawn : public Instance {
    HVX_OBJECT(ROVUSpawn, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;

    double elite = 0;

    // The spot search gives up after this many draws and stays put.
    static constexpr int kPlaceTries = 200;

private:
    void release();
};

// The van portal: it opens beside a player and lets a van through.
class VanSpawn : public Instance {
    HVX_OBJECT(VanSpawn, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;

    // The search gives up after this many tries and stays put; from the
    // fallback's try on, any free floor centre clear of portals and vans will do.
    static constexpr int kPlaceTries = 500, kFallbackFrom = 251;

private:
    void place(const Instance& p);
};

} // namespace hvx

#include "enemies/van.h"
