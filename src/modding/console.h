#pragma once
// The debug console: at most one, persistent. Thin for now.
#include "engine/instance.h"
#include "engine/value.h"

namespace hvx {

class Console : public Instance {
    HVX_OBJECT(Console, Instance)
public:
    void create() override;
    Value seed; // null until the seed command sets it
};

} // namespace hvx
