#pragma once
// The sewer hatch into the pizza sewers. Its opening belongs to the level
// exits; population places and thins the hatches.
#include "engine/instance.h"

namespace hvx {

class PizzaEntrance : public Instance {
    HVX_OBJECT(PizzaEntrance, Instance)
public:
    void create() override;
};

} // namespace hvx
