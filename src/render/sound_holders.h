#pragma once
// The sound of a continuous weapon stream: made by the first shot of a
// flamethrower or dragon stream, it plays the start sound and the loop while
// any burst of the stream exists, and the end sound on the second step
// without one.
#include "engine/instance.h"

namespace hvx {

class FlameSound : public Instance {
    HVX_OBJECT(FlameSound, Instance)
public:
    void create() override;
    void step() override;
    double counter = 0; // steps without a burst
};

class DragonSound : public Instance {
    HVX_OBJECT(DragonSound, Instance)
public:
    void create() override;
    void step() override;
    double counter = 0;
};

} // namespace hvx
