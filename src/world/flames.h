#pragma once
// Burning ground left by blasts, cars and barrels: it burns a while, then
// plays its dying sprite once and goes.
#include "engine/instance.h"

namespace hvx {

class GroundFlame : public Instance {
    HVX_OBJECT(GroundFlame, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void animationEnd() override;
    // The sprite it dies with.
    virtual const char* dying_sprite() const { return "sprFlameDisappear"; }
};

class BlueFlame : public GroundFlame {
    HVX_OBJECT(BlueFlame, GroundFlame)
public:
    const char* dying_sprite() const override { return "sprBlueFlameDisappear"; }
};

} // namespace hvx
