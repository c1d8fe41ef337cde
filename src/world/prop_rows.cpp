// The prop table: hit points, size, hurt sound (SoundId), placement nudge,
// whether weapon and ammunition chests push the kind away (destroying it),
// and whether it leaves a corpse.
#include "world/explosive_props.h"
#include "world/big_tv.h"
#include "world/crib.h"
#include "world/guardian_statue.h"
#include "world/jungle_flower.h"
#include "world/props.h"
#include "world/venus_cars.h"

namespace hvx {

namespace {
using N = PropNudge;
// Each row stores the address of the kind's static_type function, not its result. That keeps the
// table constexpr, and the type info is fetched when a row's kind() is called.
#define K(Name) &Name::static_type
// The columns go by position in PropRow's order: kind, hp, size, snd_hurt, nudge, chests, corpse.
// Car reads as 20 hp, size 1, hurt sound 219, no nudge, destroyed by chests, no corpse. The two
// bools side by side are easy to swap without a compile error.
constexpr PropRow kRows[] = {
    // Ordinary props.
    {K(BonePile), 2, 1, 163, N::small, true, true},
    {K(NightBonePile), 2, 1, 163, N::small, true, true},
    {K(BigFlower), 8, 1, 163, N::wide, false, true},
    {K(Pillar), 70, 1, 222, N::none, true, true},
    {K(Anchor), 50, 2, 222, N::none, true, true},
    {K(Cactus), 2, 1, 163, N::small, true, true},
    {K(OasisBarrel), 2, 1, 163, N::small, true, true},
    {K(WaterPlant), 2, 1, 163, N::small, true, true},
    {K(Crystal), 2, 1, 222, N::small, false, true},
    {K(NightCactus), 2, 1, 163, N::small, true, true},
    {K(Pipe), 1, 1, 219, N::none, true, true},
    {K(Cocoon), 8, 1, 163, N::small, true, true},
    {K(BigSkull), 50, 2, 222, N::none, true, true},
    {K(Torch), 20, 1, 222, N::none, false, true},
    {K(Tires), 6, 1, 163, N::small, false, true},
    {K(Server), 10, 1, 219, N::none, true, true},
    {K(Terminal), 6, 1, 219, N::none, true, true},
    {K(PlantPot), 3, 1, 163, N::none, false, true},
    {K(YVStatue), 15, 1, 222, N::small, false, true},
    {K(MoneyPile), 1, 1, 163, N::small, false, true},
    {K(Bush), 1, 1, 163, N::wide, false, true},
    {K(SnowMan), 10, 1, 222, N::small, true, true},
    {K(PizzaBox), 4, 1, 163, N::small, false, true},
    {K(MutantTube), 24, 1, 219, N::none, false, true},
    {K(Tube), 2, 1, 219, N::none, false, true},
    {K(SodaMachine), 24, 1, 219, N::none, true, true},
    {K(Hydrant), 5, 1, 219, N::none, true, true},
    {K(StreetLight), 5, 1, 219, N::own, true, true},
    // Props that blow up.
    {K(Barrel), 1, 1, 219, N::none, true, true},
    {K(ToxicBarrel), 1, 1, 219, N::none, true, true},
    {K(GoldBarrel), 1, 1, 219, N::none, true, true},
    {K(SmallGenerator), 40, 1, 222, N::none, true, true},
    {K(Car), 20, 1, 219, N::none, true, false},
    {K(WaterMine), 20, 1, 219, N::none, true, false},
    // Kinds of the secret routes and the scenes.
    {K(CarVenus), 25, 1, 219, N::none, false, false},
    {K(CarVenusFixed), 25, 1, 219, N::none, false, false},
    {K(JungleFlower), 450, 1, 220, N::own, false, true},
    {K(ZezezCouch), 10000000000.0, 3, 222, N::none, false, true},
    {K(ZezezTV), 1000, 5, 219, N::none, false, true},
    {K(BigTV), 1, 1, 219, N::none, false, true},
    {K(GuardianStatue), 1, 1, 222, N::own, false, false},
};
#undef K
} // namespace

// The view points at a static array, so it stays valid for the whole program and the caller owns
// nothing.
std::span<const PropRow> prop_rows() { return kRows; }

// Matches by the address of the type info, so a class derived from a listed kind doesn't inherit
// that kind's row.
const PropRow* prop_row(const TypeInfo& kind) {
    // The first match wins, so a second row for the same kind would have no effect on this lookup.
    for (const PropRow& r : kRows)
        if (&r.kind() == &kind) return &r;
    // No row is a normal answer: prop::create then keeps its defaults, and prop::on_chest leaves
    // the prop standing.
    return nullptr;
}

} // namespace hvx
