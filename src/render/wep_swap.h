#pragma once
// The flash of a weapon swap (following the player's gun) or of a pickup
// (staying where it happened). The top overlay layer draws it.
#include "engine/instance.h"

namespace hvx {

class WepSwap : public Instance {
    HVX_OBJECT(WepSwap, Instance)
  public:
    void create() override;
    void endStep() override;
    void animationEnd() override;
    void draw() override {}

    InstId target = noone; // the player whose aim it follows
};

} // namespace hvx
