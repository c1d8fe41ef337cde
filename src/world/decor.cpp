#include "world/decor.h"

#include "engine/fields.h"

namespace hvx {

HVX_REGISTER(TopDecal)
HVX_REGISTER(TopDecalDesert)
HVX_REGISTER(TopDecalSewers)
HVX_REGISTER(TopDecalScrapyard)
HVX_REGISTER(TopDecalPalace)
HVX_REGISTER(TopDecalCave)
HVX_REGISTER(TopDecalCity)
HVX_REGISTER(TopPot)
HVX_REGISTER(CaveMushroom)
HVX_REGISTER(NightStone)
HVX_REGISTER(JungleVines)
HVX_REGISTER(Carpet)
HVX_REGISTER(FloorMiddle)
HVX_REGISTER(CampfireOff)
HVX_REGISTER(ZezezCarpet)
HVX_REGISTER(CarVenusFixed)
HVX_FIELDS(CarVenusFixed, t) {
    t.text("name", &CarVenusFixed::name);
}

} // namespace hvx
