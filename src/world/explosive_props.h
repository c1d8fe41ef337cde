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

// A car's blast: explosions within 3 px, burning ground slid 4 to 20 px
// from it, a scorch mark 6 px below (the cars' unseen, for the crib's
// returning car) and SoundId 23.
void car_blast(Instance& at, int explosions, double flames_lo, double flames_hi, bool scorch_seen);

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
