#include "world/props.h"

#include "engine/world.h"
#include "world/looks.h"
#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(prop)

void prop::create() {
    if (sprite_index < 0 && mask_index < 0) dress_kind(*this, object_type().name, kPropMask);
    image_speed = 0.4;
    hp = max_hp;
    team = 0;
    raddrop = 0;
    corpse = 1;
    hitme::create();
    image_xscale = world().rand.choose({1.0, -1.0});
}

HVX_REGISTER(Barrel)
HVX_REGISTER(GoldBarrel)
HVX_REGISTER(ToxicBarrel)
HVX_REGISTER(Car)
HVX_REGISTER(CarVenus)
HVX_REGISTER(BigSkull)
HVX_REGISTER(BonePile)
HVX_REGISTER(Cactus)
HVX_REGISTER(Pipe)
HVX_REGISTER(Tires)
HVX_REGISTER(Crystal)
HVX_REGISTER(Cocoon)
HVX_REGISTER(SnowMan)
HVX_REGISTER(SodaMachine)
HVX_REGISTER(StreetLight)
HVX_REGISTER(Hydrant)
HVX_REGISTER(Tube)
HVX_REGISTER(MutantTube)
HVX_REGISTER(Pillar)
HVX_REGISTER(SmallGenerator)
HVX_REGISTER(NightCactus)
HVX_REGISTER(NightBonePile)
HVX_REGISTER(Anchor)
HVX_REGISTER(WaterPlant)
HVX_REGISTER(OasisBarrel)
HVX_REGISTER(WaterMine)
HVX_REGISTER(PizzaBox)
HVX_REGISTER(MoneyPile)
HVX_REGISTER(YVStatue)
HVX_REGISTER(BigFlower)
HVX_REGISTER(Bush)
HVX_REGISTER(PlantPot)
HVX_REGISTER(Server)
HVX_REGISTER(BigTV)
HVX_REGISTER(ZezezTV)
HVX_REGISTER(ProtoStatue)
HVX_REGISTER(VaultStatue)


HVX_REGISTER(ZezezCouch)
void ZezezCouch::create() {
    prop::create();
    // The crib's host sits beside the couch.
    world().create<YungCuz>(x + 32, y);
}

HVX_REGISTER(JungleFlower)
void JungleFlower::create() { prop::create(); }

} // namespace hvx
