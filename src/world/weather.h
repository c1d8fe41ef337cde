#pragma once
// The camera's weather: snow and rain that fall into place, splashes and
// drips. Snow and rain are drawn at an offset that closes as they fall.
#include "world/fx.h"

namespace hvx {

class SnowFlake : public Instance {
    HVX_OBJECT(SnowFlake, Instance)
public:
    void create() override;
    void step() override;
    void draw() override;
    double addx = 0, addy = 320, wave = 0;
};

class RainDrop : public Instance {
    HVX_OBJECT(RainDrop, Instance)
public:
    void create() override;
    void step() override;
    void draw() override;
    double addx = 240, addy = 240;
};

// Hidden with particles off.
HVX_FX_CLASS(RainSplash)
// Hidden with particles off; drips with a sound.
HVX_FX_CLASS(Drip)

} // namespace hvx
