#pragma once
// The level-up screen. Thin for now.
#include "engine/instance.h"

namespace hvx {

class LevCont : public Instance {
    HVX_OBJECT(LevCont, Instance)
public:
};

} // namespace hvx
