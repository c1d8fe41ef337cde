#pragma once
// The per-level camera and background controller. Thin for now.
#include "engine/instance.h"

namespace hvx {

class BackCont : public Instance {
    HVX_OBJECT(BackCont, Instance)
public:
    double shake = 0, viewx2 = 0, viewy2 = 0;
};

} // namespace hvx
