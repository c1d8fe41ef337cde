#include "world/decor.h"

#include "engine/world.h"
#include "world/looks.h"

namespace hvx {

#define HVX_DECOR_KIND(Name, Parent)                                                                                   \
    HVX_REGISTER(Name)                                                                                         \
    void Name::create() { dress_kind(*this, #Name, "mskWepPickup"); }

HVX_DECOR_KIND(TopDecal, Instance)
HVX_DECOR_KIND(TopDecalDesert, TopDecal)
HVX_DECOR_KIND(TopDecalSewers, TopDecal)
HVX_DECOR_KIND(TopDecalScrapyard, TopDecal)
HVX_DECOR_KIND(TopDecalPalace, TopDecal)
HVX_DECOR_KIND(TopDecalCave, TopDecal)
HVX_DECOR_KIND(TopDecalCity, TopDecal)
HVX_DECOR_KIND(TopPot, Instance)
HVX_DECOR_KIND(Torch, Instance)
HVX_DECOR_KIND(LightBeam, Instance)
HVX_DECOR_KIND(Trap, Instance)
HVX_DECOR_KIND(CaveMushroom, Instance)
HVX_DECOR_KIND(NightStone, Instance)
HVX_DECOR_KIND(JungleVines, Instance)
HVX_DECOR_KIND(Carpet, Instance)
HVX_DECOR_KIND(FloorMiddle, Instance)
HVX_DECOR_KIND(CampfireOff, Instance)
HVX_DECOR_KIND(ZezezCarpet, Instance)
HVX_DECOR_KIND(CarVenusFixed, Instance)
HVX_DECOR_KIND(CrownPickup, Instance)

} // namespace hvx
