#pragma once
// The suicide runners of the sewers: the exploder, and the super frog an
// exploder becomes in toxic gas.
#include "enemies/enemy.h"

namespace hvx {

class ToxicGas;

// What both runners share: the run at the target, the warning, the bursts
// on touching the other side.
class Runner : public enemy {
public:
    void alarm(int n) override;
    void on_hitme(hitme& other);
    void on_player(Player& p);
    void on_wall(Wall& wall) { reflect(); }

    double close = 0; // 1 once the warning has played

protected:
    // After the base: the first tick, a step back from the first player.
    void started();
    void run(double spd);
    // A ring of n bullets from a random angle, each with a streak of acid.
    void ring(int n, bool named_killer);
    void bursts(int n);
};

class Exploder : public Runner {
    HVX_OBJECT(Exploder, enemy)
public:
    void create() override;
    void user(int n) override { if (n == 0) run(3); }
    void destroy() override;
    void on_gas(ToxicGas& gas);
};

class SuperFrog : public Runner {
    HVX_OBJECT(SuperFrog, enemy)
public:
    void create() override;
    void alarm(int n) override;
    void user(int n) override { if (n == 0) run(2.5); }
    void destroy() override;
    void on_gas(ToxicGas& gas);
};

} // namespace hvx
