#pragma once
// Decorations without health: wall-top decals and pots and the fixed rooms'
// decor. (Torches are props, light shafts effects, the fire trap a hazard.)
#include "engine/instance.h"
#include "world/hazards.h"
#include "world/light_beam.h"
#include "world/looks.h"
#include "world/props.h"

namespace hvx {

inline constexpr char kDecorMask[] = "mskWepPickup";
using DecorLooks = Dressed<Instance, kDecorMask>;

class TopDecal : public DecorLooks {
    HVX_OBJECT(TopDecal, Instance)
};
HVX_KIND(TopDecalDesert, TopDecal)
HVX_KIND(TopDecalSewers, TopDecal)
HVX_KIND(TopDecalScrapyard, TopDecal)
HVX_KIND(TopDecalPalace, TopDecal)
HVX_KIND(TopDecalCave, TopDecal)
HVX_KIND(TopDecalCity, TopDecal)
class TopPot : public DecorLooks {
    HVX_OBJECT(TopPot, Instance)
};
// The caves', the night area's and the jungle's own decorations.
class CaveMushroom : public DecorLooks {
    HVX_OBJECT(CaveMushroom, Instance)
};
class NightStone : public DecorLooks {
    HVX_OBJECT(NightStone, Instance)
};
class JungleVines : public DecorLooks {
    HVX_OBJECT(JungleVines, Instance)
};
class Carpet : public DecorLooks {
    HVX_OBJECT(Carpet, Instance)
};
class FloorMiddle : public DecorLooks {
    HVX_OBJECT(FloorMiddle, Instance)
};
class CampfireOff : public DecorLooks {
    HVX_OBJECT(CampfireOff, Instance)
};
class ZezezCarpet : public DecorLooks {
    HVX_OBJECT(ZezezCarpet, Instance)
};
class CarVenusFixed : public DecorLooks {
    HVX_OBJECT(CarVenusFixed, Instance)
};
// The vault crown on its pedestal.
class CrownPickup : public DecorLooks {
    HVX_OBJECT(CrownPickup, Instance)
};

} // namespace hvx
