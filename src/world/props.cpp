#include "world/props.h"

#include "engine/world.h"
#include "world/looks.h"
#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(prop, hitme)

void prop::create() {
    if (sprite_index < 0 && mask_index < 0) dress_kind(*this, type().name, kPropMask);
    image_speed = 0.4;
    hp = max_hp;
    team = 0;
    raddrop = 0;
    corpse = 1;
    hitme::create();
    image_xscale = world().rand.choose({1.0, -1.0});
}

#define HVX_PROP_KIND(Name)                                                                                            \
    HVX_REGISTER(Name, prop)                                                                                           \
    void Name::create() { prop::create(); }

HVX_PROP_KIND(Barrel)
HVX_PROP_KIND(GoldBarrel)
HVX_PROP_KIND(ToxicBarrel)
HVX_PROP_KIND(Car)
HVX_PROP_KIND(CarVenus)
HVX_PROP_KIND(BigSkull)
HVX_PROP_KIND(BonePile)
HVX_PROP_KIND(Cactus)
HVX_PROP_KIND(Pipe)
HVX_PROP_KIND(Tires)
HVX_PROP_KIND(Crystal)
HVX_PROP_KIND(Cocoon)
HVX_PROP_KIND(SnowMan)
HVX_PROP_KIND(SodaMachine)
HVX_PROP_KIND(StreetLight)
HVX_PROP_KIND(Hydrant)
HVX_PROP_KIND(Tube)
HVX_PROP_KIND(MutantTube)
HVX_PROP_KIND(Pillar)
HVX_PROP_KIND(SmallGenerator)
HVX_PROP_KIND(NightCactus)
HVX_PROP_KIND(NightBonePile)
HVX_PROP_KIND(Anchor)
HVX_PROP_KIND(WaterPlant)
HVX_PROP_KIND(OasisBarrel)
HVX_PROP_KIND(WaterMine)
HVX_PROP_KIND(PizzaBox)
HVX_PROP_KIND(MoneyPile)
HVX_PROP_KIND(YVStatue)
HVX_PROP_KIND(BigFlower)
HVX_PROP_KIND(Bush)
HVX_PROP_KIND(PlantPot)
HVX_PROP_KIND(Server)
HVX_PROP_KIND(BigTV)
HVX_PROP_KIND(ZezezTV)
HVX_PROP_KIND(ProtoStatue)

HVX_REGISTER(ZezezCouch, prop)
void ZezezCouch::create() {
    prop::create();
    // The crib's host sits beside the couch.
    world().create<YungCuz>(x + 32, y);
}

HVX_REGISTER(JungleFlower, prop)
void JungleFlower::create() { prop::create(); }

} // namespace hvx
