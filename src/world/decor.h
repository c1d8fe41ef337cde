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

class FloorExplo;

// A decoration on a wall top: it blocks nothing and breaks with its wall.
// Two that touch leave the older; a blown-open floor beside it takes the
// walls under it, so a blast runs along a decorated wall.
class TopPot : public DecorLooks {
    HVX_OBJECT(TopPot, Instance)
public:
    void on_pot(TopPot& other);
    void on_floorexplo(FloorExplo& f);
};

// The decals only choose their picture.
#define HVX_TOP_DECAL(Name, ...)                                                                                       \
    class Name : public TopPot {                                                                                       \
        HVX_OBJECT(Name, TopPot)                                                                                       \
    public:                                                                                                            \
        __VA_ARGS__                                                                                                    \
    };
HVX_TOP_DECAL(TopDecalDesert, void create() override;)
// Frame 0 is a fuel can that blows up with the decal.
HVX_TOP_DECAL(TopDecalScrapyard, void create() override; void destroy() override;)
HVX_TOP_DECAL(TopDecalPalace, void create() override;)
HVX_TOP_DECAL(TopDecalSewers, void create() override;)
HVX_TOP_DECAL(TopDecalCave)
HVX_TOP_DECAL(TopDecalCity)
HVX_TOP_DECAL(TopDecalNightDesert)
#undef HVX_TOP_DECAL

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
} // namespace hvx
