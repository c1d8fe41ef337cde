#pragma once
// Props that blow up when they break: barrels, the small generator, cars
// (which slide on ice) and the oasis water mine.
#include "world/props.h"

namespace hvx {

HVX_PROP_CLASS(Barrel, void destroy() override;)
HVX_PROP_CLASS(ToxicBarrel, void destroy() override;)
HVX_PROP_CLASS(GoldBarrel, void destroy() override;)
HVX_PROP_CLASS(SmallGenerator, void create() override; void destroy() override;)

// Knocked about by hits: its speed is capped instead of held at 0, and
// on the ice of the frozen city it glides far.
class Car : public prop {
    HVX_OBJECT(Car, prop)
public:
    void create() override;
    void beginStep() override;
    void destroy() override;
};

// Pinned where it was made; breaking it sets off a burst.
class WaterMine : public prop {
    HVX_OBJECT(WaterMine, prop)
public:
    void create() override;
    void beginStep() override;
    void destroy() override;
};

// The water mine's burst: at its animation's end a blast and a ring of
// shots that hurt every side.
class WaterMineExplode : public Instance {
    HVX_OBJECT(WaterMineExplode, Instance)
public:
    void create() override;
    void animationEnd() override;
};

} // namespace hvx
