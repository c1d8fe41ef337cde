#pragma once
// The level generator. Thin: generation comes with the run flow.
#include "engine/instance.h"

namespace hvx {

class GenCont : public Instance {
    HVX_OBJECT(GenCont, Instance)
public:
};

} // namespace hvx
