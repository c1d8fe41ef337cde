#pragma once
// What the enemy and prop tables do with one floor cell: draws on the
// runtime's random source as last seeded, and kinds placed at its centre.
#include "engine/gmath.h"
#include "engine/world.h"
#include "run/floor_maker.h"
#include "run/tiles.h"

#include <span>

namespace hvx {

using Kind = const TypeInfo& (*)();

struct CellDraws {
    Floor& f;
    World& w;
    double cx() const { return f.x + 16; }
    double cy() const { return f.y + 16; }
    double centre_distance() const { return point_distance(cx(), cy(), kSpawnX, kSpawnY); }
    bool one_in(double k) const { return w.rand.random(k) < 1; }
    bool a_in(double a, double k) const { return w.rand.random(k) < a; }
    Instance* at_centre(Kind k) const { return w.create_instance(k(), cx(), cy()); }
    // Within n px of the centre on each axis.
    Instance* within(Kind k, double n) const {
        const double px = cx() + w.rand.random_range(-n, n);
        const double py = cy() + w.rand.random_range(-n, n);
        return w.create_instance(k(), px, py);
    }
    // A uniform choice; a kind listed k times has k chances.
    void pick(std::span<const Kind> list) const { at_centre(list[w.rand.pick_index(list.size())]); }
};

} // namespace hvx
