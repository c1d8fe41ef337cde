#pragma once
#include "engine/instance.h"

namespace hvx {

// Stands in the first room until the start-up sequence exists.
class Boot : public Instance {
    HVX_OBJECT(Boot, Instance)
public:
    void step() override { ++frames; }
    double frames = 0;
};

} // namespace hvx
