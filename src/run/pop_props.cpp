// Inner wall blocks and props per floor cell, the chest rules, and the
// wall-top pots.
#include "core/areas.h"
#include "core/game.h"
#include "core/utils.h"
#include "enemies/kinds.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/crown_companion.h"
#include "player/skills.h"
#include "run/cell_draws.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/populate.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/rad_chest.h"

#include <span>

namespace hvx {

namespace {
#define K(Name) &Name::static_type
using PropCell = CellDraws;

// Decides whether this cell gets a 16 px block. The one in five roll comes first and is made for
// each cell that asks; the later rolls happen only in their own area. Oasis and frozen city end at
// 1/5 x 1/3 = 1/15 before the distance and marker checks.
bool inner_wall_allowed(const PropCell& c, const GameCont& gc) {
    const double a = gc.area, s = gc.subarea;
    if (!c.one_in(5)) return false;
    if (!(point_distance(c.f.x, c.f.y, kSpawnX, kSpawnY) > 100)) return false;
    // Meets the marker that scrPopProps leaves with each inner wall.
    if (c.w.place_meeting(c.f, c.f.x, c.f.y, NOWALLSHEREPLEASE::static_type())) return false;
    if (a == area::headquarters) return false;
    if (a == area::oasis && !c.one_in(3)) return false;
    if (a == area::vault || a == area::night || a == area::crib || a == area::labs) return false;
    if ((a == area::scrapyard && s == 3) || (a == area::palace && s == 3)) return false;
    if (a == area::frozen_city && !c.one_in(3)) return false;
    return a != area::pizza_sewers;
}

// Picks by the cell's spawnarea, while the subarea comes from the run. Several areas have a roll
// or distance check that can leave the cell without a prop.
void place_prop(const PropCell& c, const GameCont& gc) {
    World& w = c.w;
    const bool b = c.f.styleb == 1;
    switch (static_cast<int>(c.f.spawnarea)) {
    case int(area::desert): {
        static constexpr Kind kList[] = {K(Cactus), K(Cactus), K(Cactus), K(TopDecalDesert)};
        // One cell in sixty gets the skull, whatever its style. The BonePile roll is made only on
        // styleb cells, so plain cells go straight to the list.
        if (c.one_in(60)) c.at_centre(K(BigSkull));
        else if (b && c.one_in(5)) c.at_centre(K(BonePile));
        else c.pick(kList);
        break;
    }
    case int(area::sewers): {
        static constexpr Kind kList[] = {K(Pipe), K(Pipe), K(Pipe), K(Pipe), K(ToxicBarrel), K(ToxicBarrel), K(TopDecalSewers)};
        // The distance check keeps this list, ToxicBarrel included, more than 96 px away.
        if (c.centre_distance() > 96) c.pick(kList);
        break;
    }
    case int(area::scrapyard): {
        static constexpr Kind kList[] = {K(Tires), K(Tires), K(Tires), K(Car), K(Car), K(Car), K(TopDecalScrapyard)};
        c.pick(kList);
        break;
    }
    case int(area::caves): {
        static constexpr Kind kList[] = {K(Crystal), K(Crystal), K(CaveMushroom), K(Cocoon)};
        if (b && c.one_in(5)) c.at_centre(K(BonePile));
        else c.pick(kList);
        break;
    }
    case int(area::cursed_caves):
        if (b && c.one_in(5)) c.at_centre(K(BonePile));
        else c.at_centre(K(TopDecalCave));
        break;
    case int(area::frozen_city): {
        static constexpr Kind kRare[] = {K(SnowMan), K(SodaMachine)};
        static constexpr Kind kStreet[] = {K(Hydrant), K(Car)};
        if (c.one_in(35)) c.pick(kRare);
        else if (c.one_in(3)) {
            if (c.one_in(2)) {
                // Sits on the middle of the nearest 16 px wall block rather than on the cell, and
                // is left out when there are no walls.
                if (Wall* wall = w.nearest<Wall>(c.cx(), c.cy())) w.create<TopDecalCity>(wall->x + 8, wall->y + 8);
            } else {
                // Two statements fix the order of the draws; as call arguments, C++ could evaluate
                // either one first and a seed would no longer give one result.
                const double px = c.cx() + w.rand.random_range(-4, 4);
                const double py = c.cy() + w.rand.random_range(-4, 4);
                w.create<StreetLight>(px, py);
            }
        } else if (w.distance_to_point(c.f, kSpawnX, kSpawnY) > 128) {
            c.pick(kStreet);
        }
        break;
    }
    case int(area::labs): {
        static constexpr Kind kList[] = {K(Tube), K(Tube), K(Tube), K(Tube), K(MutantTube)};
        if (c.one_in(4)) c.pick(kList);
        break;
    }
    case int(area::palace): {
        static constexpr Kind kList[] = {K(Pillar), K(SmallGenerator), K(TopDecalPalace)};
        if (gc.subarea != 3) c.pick(kList);
        break;
    }
    case int(area::night): {
        static constexpr Kind kList[] = {K(NightCactus), K(NightCactus), K(NightBonePile), K(NightStone)};
        c.pick(kList);
        break;
    }
    case int(area::vault):
        c.at_centre(K(Torch));
        break;
    case int(area::oasis): {
        static constexpr Kind kList[] = {K(WaterPlant), K(WaterPlant), K(LightBeam), K(LightBeam), K(OasisBarrel), K(WaterMine), K(WaterMine)};
        if (c.one_in(40)) c.at_centre(K(Anchor));
        else if (c.centre_distance() > 96) c.pick(kList);
        break;
    }
    case int(area::pizza_sewers): {
        static constexpr Kind kList[] = {K(PizzaBox), K(PizzaBox), K(TopDecalSewers)};
        c.pick(kList);
        break;
    }
    case int(area::zezez): {
        static constexpr Kind kList[] = {K(MoneyPile), K(MoneyPile), K(MoneyPile), K(MoneyPile), K(YVStatue), K(GoldBarrel)};
        if (c.centre_distance() > 64) c.pick(kList);
        break;
    }
    case int(area::jungle): {
        static constexpr Kind kList[] = {K(BigFlower), K(BigFlower), K(JungleVines)};
        if (c.one_in(30)) c.pick(kList);
        else c.at_centre(K(Bush));
        break;
    }
    case int(area::headquarters):
        if (!b && gc.subarea != 3) c.at_centre(K(PlantPot));
        // Outside subarea 3 the roll is skipped and the three pots are certain; in subarea 3 it
        // takes a one in six roll. scrMoveTopPots later carries pots from the floor to wall tops.
        if (gc.subarea != 3 || c.one_in(6))
            for (int i = 0; i < 3; ++i) c.at_centre(K(TopPot));
        break;
    default: break;
    }
}

// Removes the chest of kind t nearest to a random point around the spawn
// point, at least once when one exists, until at most `keep` remain. Each
// pass removes one, so it ends.
void thin(World& w, const TypeInfo& t, double keep) {
    // The loop body destroys before it counts, so it needs at least one chest to find. Three
    // chests with keep 1 end at one, but a lone chest with keep 1 ends at none.
    if (w.count(t) == 0) return;
    do {
        const double px = kSpawnX + w.rand.random_range(-250, 250);
        const double py = kSpawnY + w.rand.random_range(-250, 250);
        w.nearest(px, py, t)->instance_destroy();
    } while (w.count(t) > keep);
}
#undef K
} // namespace

// Gives one cell an inner wall, a prop or nothing, never both a wall and a prop. It runs after the
// enemies of the same cell are placed, because the overlap check below must see them.
void scrPopProps(Floor& cell) {
    World& w = cell.world();
    GameCont* gc = game_cont(w);
    if (!gc) return;
    // Drawn before the overlap check, so an occupied cell still takes its number from the Props
    // stream and the seeds of later cells stay put.
    w.rand.set_seed(static_cast<std::uint32_t>(game(w).rng.rng_next_int(RngStream::Props)));
    if (w.place_meeting(cell, cell.x, cell.y, hitme::static_type()) ||
        w.place_meeting(cell, cell.x, cell.y, chestprop::static_type()))
        return;
    const PropCell c{cell, w};
    if (inner_wall_allowed(c, *gc)) {
        // The two offsets choose one of the four 16 px quarters of the 32 px cell.
        const double qx = cell.x + w.rand.choose({0.0, 16.0});
        const double qy = cell.y + w.rand.choose({0.0, 16.0});
        // Tests the cell's own shape moved to the chosen quarter, so something standing just
        // outside the cell can also stop the wall. The cell then gets no prop either.
        if (w.place_meeting(cell, qx, qy, hitme::static_type())) return;
        w.create<Wall>(qx, qy);
        // Makes inner_wall_allowed refuse this cell's neighbours later on. scrPopulate destroys
        // the markers once the passes are over.
        w.create<NOWALLSHEREPLEASE>(cell.x, cell.y);
        // Rolled for each wall in any area, so the area does not change the number of draws. A
        // trap also needs the top-left quarter, which makes it 1/4 x 1/4 = 1/16 of scrapyard walls
        // at best.
        const bool trap_roll = c.one_in(4);
        if (trap_roll && cell.spawnarea == area::scrapyard && qx == cell.x && qy == cell.y &&
            point_distance(qx, qy, kSpawnX, kSpawnY) > 64 &&
            !w.place_meeting(cell, qx, qy, chestprop::static_type()))
            w.create<Trap>(qx, qy);
        return;
    }
    // The base chance is 1/10. The second roll lifts jungle to 1/10 + 9/10 x 1/2 = 11/20 and night
    // to 1/10 + 9/10 x 1/7 = 8/35.
    const bool comes =
        c.one_in(10) || (gc->area == area::jungle && c.one_in(2)) || (gc->area == area::night && c.one_in(7));
    if (comes) place_prop(c, *gc);
}

// Cuts the chests down to an allowance per kind, then turns some survivors into mimics or special
// chests. The order matters: the swaps must see only the chests that stay.
void scrPopChests(World& w) {
    Game& g = game(w);
    GameCont* gc = game_cont(w);
    if (!gc) return;
    w.rand.set_seed(static_cast<std::uint32_t>(g.rng.rng_next_int(RngStream::Chests)));
    const double a = gc->area, s = gc->subarea;
    // gol is the share common to all kinds; wgol adds to weapon chests, agol to ammo, and rgol to
    // both rad and health chests.
    double gol = 1, wgol = 0, agol = 0, rgol = 0;
    if (w.exists<Player>() && skill_get(&gc->skills, mutation::open_mind)) {
        // The bonus goes to one kind only. With openminds at 1 and a pick of 1, ammo chests keep
        // up to 1 + 1 = 2 while the others stay at 1. The conditional yields the variable itself,
        // so the assignment lands in the chosen one.
        const std::size_t which = w.rand.pick_index(3);
        (which == 0 ? wgol : which == 1 ? agol : rgol) = gc->openminds;
    }
    if (a == area::vault) {
        if (w.exists<Crown>()) {
            if (WeaponChest* c = w.furthest<WeaponChest>(kSpawnX, kSpawnY)) {
                // The position is copied first because the chest is gone by the time its
                // replacement is made.
                const double cx = c->x, cy = c->y;
                c->instance_destroy(false);
                w.create<ProtoChest>(cx, cy);
            }
        }
        // Comes after the bonus above, so a vault keeps none of these chests even with the
        // mutation.
        gol = wgol = agol = rgol = 0;
    }
    if (a == area::night || a == area::crib || (a == area::headquarters && s == 3))
        gol = wgol = agol = rgol = 0;
    if ((a == area::headquarters && s == 3) || (a == area::palace && s == 3)) rgol = 0;

    if (a != area::crib) thin(w, WeaponChest::static_type(), gol + wgol);
    if (w.exists<RadChest>()) {
        thin(w, RadChest::static_type(), gol + rgol);
    } else if (!(a == area::palace && s == 3) && a < 100) {
        // With no RadChest on the level, the prop furthest from the spawn point gives up its place
        // for one. Areas numbered 100 and up, and palace subarea 3, go without.
        if (prop* p = w.furthest<prop>(kSpawnX, kSpawnY)) {
            w.create<RadChest>(p->x, p->y);
            w.change_type(*p, Wind::static_type(), ChangeMode::NoHandlers);
        }
    }
    thin(w, AmmoChest::static_type(), gol + agol);
    if (w.exists<HealthChest>()) {
        thin(w, HealthChest::static_type(), gol + rgol);
        // Must follow the rad step, since it also removes a RadChest that was made there moments
        // ago.
        w.destroy_all(RadChest::static_type(), false);
    }
    w.destroy_all(ChestOpen::static_type());
    w.destroy_all(FXChestOpen::static_type());

    if (!w.exists<Player>()) return;
    // Area numbers from 100 up also pass the first test, so those areas count as deep on the first
    // loop.
    const bool deep = a >= 2 || gc->loops > 0;
    for (Instance* c : w.snapshot(AmmoChest::static_type())) {
        if (!c->exists()) continue;
        // The draw stands first in the condition, so each ammo chest uses one number even where
        // mimics are barred.
        if (w.rand.random(11) < 1 && deep && a != area::crib) {
            w.create<Mimic>(c->x, c->y);
            w.change_type(*c, Wind::static_type(), ChangeMode::DestroyAndCreate);
        }
    }
    for (Instance* c : w.snapshot(WeaponChest::static_type())) {
        if (!c->exists()) continue;
        // The chance is nochest out of 4: 0 never upgrades a chest, 2 does half the time, and 4 or
        // more is certain.
        if (w.rand.random(4) < gc->nochest && a != area::crib) {
            static_cast<WeaponChest*>(c)->curse = 0;
            Instance* big = w.change_type(*c, BigWeaponChest::static_type(), ChangeMode::DestroyAndCreate);
            if (big->exists()) big->create();
        }
    }
    for (Instance* c : w.snapshot(HealthChest::static_type())) {
        if (!c->exists()) continue;
        if (w.rand.random(51) < 1 && (a >= 2 || gc->loops >= 1)) {
            w.create<SuperMimic>(c->x, c->y);
            w.change_type(*c, Wind::static_type(), ChangeMode::DestroyAndCreate);
        }
    }
    // Only the first player's race is looked at. The swap comes last, so it touches only the
    // RadChests that survived the steps above.
    if (const Player* p = w.first<Player>(); p && p->race == character::rogue) {
        for (Instance* c : w.snapshot(RadChest::static_type())) {
            if (!c->exists()) continue;
            const double cx = c->x, cy = c->y;
            c->instance_destroy(false);
            w.create<RogueChest>(cx, cy);
        }
    }
}

void scrMoveTopPots(World& w) {
    for (Instance* pot : w.snapshot(TopPot::static_type())) {
        if (!pot->exists()) continue;
        // Each pass removes a wall top or ends, so the search is bounded by their number.
        while (true) {
            TopSmall* top = w.nearest<TopSmall>(pot->x, pot->y);
            if (!top) {
                pot->instance_destroy();
                break;
            }
            pot->x = pot->xprevious = top->x;
            pot->y = pot->yprevious = top->y;
            // A spot counts only if the pot would not overlap a floor there.
            if (!w.place_meeting(*pot, pot->x, pot->y, Floor::static_type())) break;
            // Taking the refused wall top away makes the next search find another one. It is gone
            // for later pots too.
            top->instance_destroy();
        }
    }
}

} // namespace hvx
