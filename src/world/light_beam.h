#pragma once
// A shaft of light, drawn additively over most things and fading with its
// distance from the view's centre. Its creator may set its sprite.
#include "engine/instance.h"

namespace hvx {

class LightBeam : public Instance {
    HVX_OBJECT(LightBeam, Instance)
public:
    void create() override;
    void draw() override;
};

} // namespace hvx
