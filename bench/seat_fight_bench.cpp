// A frame of the seat fight with the beam firing down the hall, and the
// beam's length measured against the wall grid (halving on the first
// length that meets a wall, beside the plain pixel-by-pixel walk).
#include "booted_run.h"
#include "bosses/nothing.h"
#include "bosses/seat_hall.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/bullets.h"

#include <benchmark/benchmark.h>

namespace hvx::bench {
namespace {

struct SeatFight : BootedRun {
    SeatFight() : BootedRun("hvx_seat_bench", 7, 3) {
        NothingInactive* seat = world->first<NothingInactive>();
        Player* p = find_local_player(*world);
        if (!seat || !p) return;
        p->x = seat->x, p->y = seat->y + 64;
        step();
        world->create<Bullet1>(seat->x, seat->y)->team = p->team;
        for (int i = 0; i < 600 && !world->exists<Nothing>(); ++i)
            step();
        for (int i = 0; i < 45; ++i)
            step(); // the card
    }
    // A fired beam under the boss, the player standing in the hall below.
    NothingBeam* beam() {
        Nothing* n = world->first<Nothing>();
        if (!n) return nullptr;
        NothingBeam* b = world->first<NothingBeam>();
        if (!b || b->disappear != 0) {
            b = world->create<NothingBeam>(n->x, n->y + 48);
            b->creator = n->id;
            b->alarm(1);
        }
        b->alarm_[0] = 90;
        return b;
    }
};

void BM_SeatFightFrame(benchmark::State& state) {
    SeatFight f;
    if (!f.world->exists<Nothing>()) {
        state.SkipWithError("the boss never woke");
        return;
    }
    double length = 0;
    for (auto _ : state) {
        NothingBeam* b = f.beam();
        if (Nothing* n = f.world->first<Nothing>()) n->hp = n->max_hp;
        if (Player* p = find_local_player(*f.world)) p->hp = p->max_hp;
        f.step();
        if (b && f.world->find(b->id)) length += b->image_yscale;
    }
    state.counters["instances"] = static_cast<double>(f.world->count(f.world->all()));
    state.counters["beam px"] = benchmark::Counter(length, benchmark::Counter::kAvgIterations);
}

void BM_BeamLength(benchmark::State& state) {
    SeatFight f;
    NothingBeam* b = f.beam();
    if (!b) {
        state.SkipWithError("no beam");
        return;
    }
    const bool halving = state.range(0) == 1;
    double sum = 0;
    for (auto _ : state) {
        if (halving) {
            sum += beam_length(*f.world, *b);
        } else {
            b->image_yscale = 1;
            while (!f.world->place_meeting(*b, b->x, b->y, Wall::static_type()) &&
                   b->image_yscale < NothingBeam::kMaxLength)
                b->image_yscale += 1;
            sum += b->image_yscale;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["px"] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SeatFightFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BeamLength)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx::bench
