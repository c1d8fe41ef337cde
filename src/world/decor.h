#pragma once
// Decorations without health: wall-top decals and pots, the fixed rooms'
// decor, torches, light shafts and the scrapyard's wall fire trap.
#include "engine/instance.h"
#include "world/kinds.h"

namespace hvx {

HVX_KIND(TopDecal, Instance)
HVX_KIND(TopDecalDesert, TopDecal)
HVX_KIND(TopDecalSewers, TopDecal)
HVX_KIND(TopDecalScrapyard, TopDecal)
HVX_KIND(TopDecalPalace, TopDecal)
HVX_KIND(TopDecalCave, TopDecal)
HVX_KIND(TopDecalCity, TopDecal)
HVX_KIND(TopPot, Instance)
HVX_KIND(Torch, Instance)
HVX_KIND(LightBeam, Instance)
HVX_KIND(Trap, Instance)
// The caves', the night area's and the jungle's own decorations.
HVX_KIND(CaveMushroom, Instance)
HVX_KIND(NightStone, Instance)
HVX_KIND(JungleVines, Instance)
HVX_KIND(Carpet, Instance)
HVX_KIND(FloorMiddle, Instance)
HVX_KIND(CampfireOff, Instance)
HVX_KIND(ZezezCarpet, Instance)
HVX_KIND(CarVenusFixed, Instance)
// The vault crown on its pedestal.
HVX_KIND(CrownPickup, Instance)

} // namespace hvx
