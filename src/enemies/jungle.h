#pragma once
// The jungle's flies, which spit maggots from afar and never stop, and its
// bandits, which fire six-pellet bursts at middle range.
#include "enemies/enemy.h"

namespace hvx {

class JungleFly : public enemy {
    HVX_OBJECT(JungleFly, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

    double fire = 0; // maggots left in the current volley
    double rage = 0; // 1 while closing in: the speed cap doubles

    static constexpr double kVolleys = 3, kMaggots = 6, kClose = 96;

private:
    void tick();
    void spit();
};

// Its pellets carry no killer mark: their hits leave `last_hit` as it was.
class JungleBandit : public enemy {
    HVX_OBJECT(JungleBandit, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    static constexpr double kBurstReach = 96, kPellets = 6;

private:
    void tick();
    void pellet();
};

} // namespace hvx
