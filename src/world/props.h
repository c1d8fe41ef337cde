#pragma once
// Breakable props (`prop`) and the kinds population and the fixed rooms
// place. Their own behaviour comes with the props subsystem.
#include "player/hitme.h"

#include <string>

namespace hvx {

class prop : public hitme {
    HVX_OBJECT(prop, hitme)
public:
    void create() override;
};

// Mask shared by props that have no sprite of their own yet.
inline constexpr const char* kPropMask = "mskBandit";

HVX_KIND(Barrel, prop)
HVX_KIND(GoldBarrel, prop)
HVX_KIND(ToxicBarrel, prop)
HVX_KIND(Car, prop)
HVX_KIND(CarVenus, prop)
HVX_KIND(BigSkull, prop)
HVX_KIND(BonePile, prop)
HVX_KIND(Cactus, prop)
HVX_KIND(Pipe, prop)
HVX_KIND(Tires, prop)
HVX_KIND(Crystal, prop)
HVX_KIND(Cocoon, prop)
HVX_KIND(SnowMan, prop)
HVX_KIND(SodaMachine, prop)
HVX_KIND(StreetLight, prop)
HVX_KIND(Hydrant, prop)
HVX_KIND(Tube, prop)
HVX_KIND(MutantTube, prop)
HVX_KIND(Pillar, prop)
HVX_KIND(SmallGenerator, prop)
HVX_KIND(NightCactus, prop)
HVX_KIND(NightBonePile, prop)
HVX_KIND(Anchor, prop)
HVX_KIND(WaterPlant, prop)
HVX_KIND(OasisBarrel, prop)
HVX_KIND(WaterMine, prop)
HVX_KIND(PizzaBox, prop)
HVX_KIND(MoneyPile, prop)
HVX_KIND(YVStatue, prop)
HVX_KIND(BigFlower, prop)
HVX_KIND(Bush, prop)
HVX_KIND(PlantPot, prop)
HVX_KIND(Server, prop)
HVX_KIND(BigTV, prop)
HVX_KIND(ZezezTV, prop)
HVX_KIND(ProtoStatue, prop)

// The crib's couch, with its host beside it.
class ZezezCouch : public prop {
    HVX_OBJECT(ZezezCouch, prop)
public:
    void create() override;
};

// The flower that asks to be fed (turned from a prop or an enemy).
class JungleFlower : public prop {
    HVX_OBJECT(JungleFlower, prop)
public:
    void create() override;
    double feed = 0;
    std::string name = "FEED"; // shown over it as it stands
};

} // namespace hvx
