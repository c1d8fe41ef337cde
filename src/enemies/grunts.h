#pragma once
// The police riflemen: the Grunt, which enters rolling, fires single
// bullets, dodges and throws two grenades at the spot where it last saw its
// target; and the EliteGrunt, with its jet pack, three-shot bursts, four
// rockets and a lunge at close range.
#include "enemies/police_unit.h"

namespace hvx {

class Grunt : public PoliceUnit {
    HVX_OBJECT(Grunt, enemy)
public:
    void create() override;
    void destroy() override { die(); }
    void user(int n) override;

    double roll = 1; // rolling (it enters the level rolling)

protected:
    const PoliceRow& row() const override;

private:
    void tick() override;
    void dodge(const Player& t);
};

class EliteGrunt : public PoliceUnit {
    HVX_OBJECT(EliteGrunt, enemy)
public:
    void create() override;
    void destroy() override { die(); }
    void step() override;
    void on_wall(Wall& wall);

    double roll = 1;   // the jet is on (also at its entrance)
    double fuel = 100; // jet frames left

protected:
    const PoliceRow& row() const override;
    void draw_under(Renderer& r) override;

private:
    void tick() override;
    // Keeps the aim of the tick that ordered it.
    void attack() override;
    void jet();
};

} // namespace hvx
