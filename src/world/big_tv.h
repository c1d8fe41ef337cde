#pragma once
// The captain's big television. During the after-win scene it turns on and
// shows the local player walking to the seat and then seated; the overlay
// layer draws it a second time above the wall tops.
#include "engine/instance.h"
#include "world/props.h"

namespace hvx {

class BigTV : public prop {
    HVX_OBJECT(BigTV, prop)
public:
    void create() override;
    void beginStep() override;
    void animationEnd() override;
    void alarm(int n) override;
    void draw() override;
    // The scene's start: the turn-on animation, then the broadcast.
    void turn_on();

    InstId player = noone; // the captured local Player, or none
    double spr_sit = -1, spr_gosit = -1, spr_pidle = -1;
    double playersprite = -1, drawframe = 0;
};

} // namespace hvx
