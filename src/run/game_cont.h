#pragma once
// The run state. Thin: only what the room-entry dispatch reads.
#include "engine/instance.h"

namespace hvx {

class GameCont : public Instance {
    HVX_OBJECT(GameCont, Instance)
public:
    void create() override;
    double skillpoints = 0, crownpoints = 0, ultrapoints = 0;
};

} // namespace hvx
