// The area bosses' heaviest frames on a booted 3-3 and 5-3 (seed 7): the
// dog's death-blast finale (32 pairs of blasts breaking walls, 20 flames,
// six parts) and the frames after it; a 5-3 frame with the hunter's ring of
// 80 fire shots, a bouncer fan and a police squad. Each repetition boots a
// fresh level (untimed); only the frames themselves are timed.
#include "booted_run.h"
#include "bosses/hunter.h"
#include "bosses/scrap_boss.h"
#include "enemies/kinds.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace hvx::bench {
namespace {

struct BossLevel : BootedRun {
    Player* p = nullptr;

    BossLevel(double area, double subarea) : BootedRun("hvx_area_boss_bench", area, subarea) {
        p = find_local_player(*world);
        if (p) p->hp = p->max_hp = 1e9;
    }
    double timed_step() {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The dog's blast where it sleeps, one frame before its finale.
    bool blast_due() {
        BecomeScrapBoss* dog = world->first<BecomeScrapBoss>();
        if (!dog) return false;
        const double x = dog->x, y = dog->y;
        dog->instance_destroy(false);
        world->create<BigDogExplo>(x, y)->alarm_[0] = 1;
        return true;
    }
};

// The finale itself: one frame a repetition.
void BM_DogFinaleFrame(benchmark::State& state) {
    for (auto _ : state) {
        BossLevel l(3, 3);
        if (!l.blast_due()) {
            state.SkipWithError("no dog on 3-3");
            return;
        }
        state.SetIterationTime(l.timed_step());
        state.counters["blasts"] = static_cast<double>(l.world->count<Explosion>());
    }
}

// The 90 frames after it, until the parts' exit check.
void BM_DogAfterFinale(benchmark::State& state) {
    BossLevel l(3, 3);
    if (!l.blast_due()) {
        state.SkipWithError("no dog on 3-3");
        return;
    }
    l.step();
    for (auto _ : state)
        state.SetIterationTime(l.timed_step());
}

// A 5-3 frame with the hunter landed: its ring, a fan and a police squad.
void BM_HunterRingFanSquad(benchmark::State& state) {
    BossLevel l(5, 3);
    LilHunter* h = l.world->first<LilHunter>();
    if (!h || !l.p) {
        state.SkipWithError("no hunter on 5-3");
        return;
    }
    const InstId id = h->id;
    for (auto _ : state) {
        state.PauseTiming();
        h = l.world->find_as<LilHunter>(id);
        if (!h) {
            state.SkipWithError("the hunter left the ground");
            return;
        }
        l.world->destroy_all(TrapFire::static_type(), false);
        l.world->destroy_all(LHBouncer::static_type(), false);
        h->x = l.p->x + 96, h->y = l.p->y;
        h->alarm_[1] = h->alarm_[2] = -1;
        hunter_fire_ring(*h, h->team, h->spr_idle);
        for (int i = 0; i < LilHunter::fan_count(0); ++i)
            h->shot<LHBouncer>(180 + LilHunter::fan_first(0) + 10 * i, 3);
        if (l.world->count<Grunt>() < 4)
            for (int i = 0; i < 2; ++i)
                l.world->create<Grunt>(h->x, h->y + 32);
        state.ResumeTiming();
        l.step();
    }
    state.counters["instances"] = static_cast<double>(l.world->count(l.world->all()));
}

BENCHMARK(BM_DogFinaleFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DogAfterFinale)
    ->UseManualTime()
    ->Iterations(90)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HunterRingFanSquad)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx::bench
