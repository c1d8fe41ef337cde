#pragma once
// Maggots and their kin: the crawler, the rad maggot, the flung maggot, the
// nest and its burst, and the big maggot that burrows away when hurt.
#include "enemies/enemy.h"

namespace hvx {

class Barrel;

// What maggots and rad maggots share: a drift toward the target.
class Crawler : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;
    virtual void tick();

protected:
    // The row, then the first tick.
    void start(const EnemyRow& row);
    double cap = 2;
};

class Maggot : public Crawler {
    HVX_OBJECT(Maggot, enemy)
public:
    void create() override;
    void on_wall(Wall& wall);
    void tick() override;
};

class RadMaggot : public Crawler {
    HVX_OBJECT(RadMaggot, enemy)
public:
    void create() override;
    void on_wall(Wall& wall) { reflect(); }
    void on_barrel(Barrel& b);
    void on_player(Player& p);
};

// Flung by the jungle fly; lands as a maggot.
class FiredMaggot : public enemy {
    HVX_OBJECT(FiredMaggot, enemy)
public:
    void create() override;
    void user(int n) override;
    void draw() override;
    void on_wall(Wall& wall);
    void on_player(Player& p);

private:
    void land();
};

// The nest: still until a player comes near, then it pulses itself to death.
class MaggotSpawn : public enemy {
    HVX_OBJECT(MaggotSpawn, enemy)
public:
    void create() override;
    void user(int n) override;
    void destroy() override;
    void on_enemy(enemy& other);
};

// The burst that hatches six maggots; no body of its own.
class MaggotExplosion : public Instance {
    HVX_OBJECT(MaggotExplosion, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void animationEnd() override;
};

class BigMaggotBurrow;

class BigMaggot : public enemy {
    HVX_OBJECT(BigMaggot, enemy)
public:
    void create() override;
    void alarm(int n) override;
    void user(int n) override;
    void destroy() override;
    void on_barrel(Barrel& b);
    void on_wall(Wall& wall) { reflect(); }

    void tick();
    // Changes into its burrow; nullptr when it could not.
    BigMaggotBurrow* burrow();

    double rage = 0; // 1 once it has seen its target
};

// A big maggot under ground: no enemy, but it keeps the maggot's fields
// and comes back as one. Hidden, nothing can hit it.
class BigMaggotBurrow : public hitme, public EnemyFields {
    HVX_OBJECT(BigMaggotBurrow, hitme)
public:
    void alarm(int n) override;
    void animationEnd() override;
    void draw() override;

    double rage = 0;
    // Set once it has come up: a hit then shows the hurt sprite in place of
    // the animation that says which way it is going.
    bool surfacing = false;

private:
    void surface();
};

} // namespace hvx
