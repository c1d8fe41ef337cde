#pragma once
// The sewer hatch into the pizza sewers: closed (frame 0) until an
// explosion opens it while the sewer's loop boss is gone. Population places
// and thins the hatches.
#include "engine/instance.h"

namespace hvx {

class Explosion;

class PizzaEntrance : public Instance {
    HVX_OBJECT(PizzaEntrance, Instance)
public:
    void create() override;
    void on_explosion(Explosion& blast);
};

} // namespace hvx
