#include "run/start_point.h"

#include "core/areas.h"
#include "core/game.h"
#include "run/game_cont.h"
#include "run/level_dump.h"
#include "run/run_globals.h"

#include <algorithm>

namespace hvx {

namespace {

// One level in areas 0, 2, 4 and 6; three in the others.
double last_subarea(double a) { return static_cast<int>(a) % 2 == 0 ? 1 : 3; }

// Moves the new run on from 1-1 once the run start's room end has made it:
// its own room end comes after the run's, as it was made after it.
class StartRunAt : public Instance {
    HVX_OBJECT(StartRunAt, Instance)
public:
    void roomEnd() override {
        World& w = world();
        const StartPoint at = start_point(w);
        if (GameCont* gc = game_cont(w)) {
            gc->area = at.area, gc->subarea = at.subarea, gc->loops = at.loops;
            // A hard-mode run counts its first pass as loop 1 and gains two a level from 13.
            gc->hard = run_globals(w).hardmode != 0
                           ? 13 + 2 * natural_hard(at.area, at.subarea, std::max(0.0, at.loops - 1))
                           : natural_hard(at.area, at.subarea, at.loops);
            const Level before = level_before(at.area, at.subarea, at.loops);
            gc->lastarea = before.area, gc->lastsubarea = before.subarea;
            gc->hqarea = before.area, gc->hqsubarea = before.subarea;
            gc->waypnt = Value::array({at.area});
            gc->waysub = Value::array({at.subarea});
            gc->waylps = Value::array({at.loops});
            gc->waypoints = 0;
            game(w).rng.rng_reset(at.area, at.subarea, at.loops);
        }
        persistent = false;
        instance_destroy();
    }
};
HVX_REGISTER(StartRunAt)

} // namespace

Level level_before(double a, double s, double loops) {
    switch (static_cast<int>(a)) {
    case int(area::vault): return {area::desert, 2};         // the statue stands on sub-level 2
    case int(area::oasis): return {area::desert, 3};         // the bandit boss's level
    case int(area::pizza_sewers): return {area::sewers, 1};  // the sewer entrance
    case int(area::zezez): return {area::scrapyard, 1};      // the repaired car
    case int(area::cursed_caves): return {area::scrapyard, 3};
    case int(area::jungle): return {area::frozen_city, 1};   // the flower
    case int(area::headquarters): return {area::scrapyard, 1}; // a van's level
    case int(area::crib): return {area::desert, 2};
    default: break;
    }
    if (s > 1) return {a, s - 1};
    if (a == area::night) return {area::palace, 3};
    if (a == area::desert) return loops > 0 ? Level{area::night, 1} : Level{area::desert, 0};
    return {a - 1, last_subarea(a - 1)};
}

StartPoint& start_point(World& world) { return game(world).part<StartPoint>(); }

void place_start_point(World& world) {
    if (!start_point(world).set) return;
    world.create<StartRunAt>(0, 0)->persistent = true;
}

} // namespace hvx
