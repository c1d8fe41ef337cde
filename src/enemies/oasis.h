#pragma once
// The oasis's schools of bone fish and its crabs, and the pizza sewers'
// turtles, which hurt only while they charge.
#include "enemies/enemy.h"

namespace hvx {

// No destroy handler of its own, and so no death drop.
class BoneFish : public enemy {
    HVX_OBJECT(BoneFish, enemy)
public:
    void create() override;
    void alarm(int n) override;
    void user(int n) override;

private:
    void tick();
};

// Twin streams of bullets at range; a rush along its old heading up close.
class Crab : public enemy {
    HVX_OBJECT(Crab, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

    static constexpr double kRushReach = 120;

private:
    void tick();
    void volley_pair();
};

// Its looks come after the base, so its touch names no killer; it never
// turns to face anything.
class Turtle : public enemy {
    HVX_OBJECT(Turtle, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

    static constexpr double kChargeBite = 4, kCharge = 50;

private:
    void tick();
};

} // namespace hvx
