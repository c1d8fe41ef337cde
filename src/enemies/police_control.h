#pragma once
// The police officers who control the field: the Inspector fires heavy
// slugs, throws grenades and, for one tick at a time, drags every player
// within 240 px toward itself; the EliteInspector keeps its control on
// longer, pulls players and allies harder over 160 px, pushes foreign shots
// away and swings an energy baton after a warning.
#include "enemies/police_unit.h"

namespace hvx {

class Inspector : public PoliceUnit {
    HVX_OBJECT(Inspector, enemy)
public:
    void create() override;
    void destroy() override { die(); }
    void user(int n) override;

    double control = 0; // the field is on

    static constexpr double kReach = 240, kPull = 1;

protected:
    const PoliceRow& row() const override;
    void draw_under(Renderer& r) override;

private:
    void tick() override;
};

class EliteInspector : public PoliceUnit {
    HVX_OBJECT(EliteInspector, enemy)
public:
    void create() override;
    void destroy() override { die(); }
    void step() override;
    void alarm(int n) override;

    double control = 0;
    double wepangle = 140, wepflip = 1; // the baton's swing off the aim, and its y-scale

    static constexpr double kReach = 160, kPull = 2;

protected:
    const PoliceRow& row() const override;
    void draw_under(Renderer& r) override;
    void draw_weapon(Renderer& r) override;

private:
    void tick() override;
    // The swing, 5 frames after its warning.
    void attack() override;
    void push_shots();
};

// Moves the instance `by` px along `dir`, each axis only where it would
// stand free of solids.
void nudge_free(Instance& i, double dir, double by);

} // namespace hvx
