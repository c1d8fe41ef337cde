#pragma once
// The heavy gunners of the desert: the scorpion and its gold variant.
#include "enemies/enemy.h"

namespace hvx {

// What both scorpions share: backing off, the burst's end, the wander.
class ScorpionBody : public enemy {
public:
    void alarm(int n) override;
    void on_wall(Wall& wall) { reflect(); }

protected:
    // The row, then a loaded burst, a random aim and the first tick.
    void start(const EnemyRow& row);
    virtual void tick() = 0;
    virtual void fire() = 0;
    // The tick with no target.
    void idle_tick();
    // Streaks of acid thrown evenly around.
    void acid(int n);
};

class Scorpion : public ScorpionBody {
    HVX_OBJECT(Scorpion, enemy)
public:
    void create() override;
    void user(int n) override;
    void destroy() override;

protected:
    void tick() override;
    void fire() override;
};

class GoldScorpion : public ScorpionBody {
    HVX_OBJECT(GoldScorpion, enemy)
public:
    void create() override;
    void user(int n) override;
    void destroy() override;

protected:
    void tick() override;
    void fire() override;
};

} // namespace hvx
