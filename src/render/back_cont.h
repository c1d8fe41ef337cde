#pragma once
// The per-level camera and background controller. Thin for now.
#include "engine/instance.h"

namespace hvx {

class World;

class BackCont : public Instance {
    HVX_OBJECT(BackCont, Instance)
public:
    double shake = 0, viewx2 = 0, viewy2 = 0;

    // Shakes the screen more; nothing while no level has a camera.
    static void add_shake(World& world, double amount);
};

} // namespace hvx
