#pragma once
// The universal back button. Thin for now.
#include "engine/instance.h"

namespace hvx {

class BackButton : public Instance {
    HVX_OBJECT(BackButton, Instance)
public:
};

} // namespace hvx
