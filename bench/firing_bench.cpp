// A logic frame of a generated level under fire: 200 enemies and 1,000 live
// bullets of both sides hitting walls and enemies, replaced as they die.
#include "enemies/kinds.h"
#include "shipped_sprites.h"
#include "engine/gmath.h"
#include "engine/sprites.h"
#include "measured_step.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "run/level_dump.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace hvx::bench {
namespace {

constexpr int kEnemies = 200, kBullets = 1000;

struct Battle {
    std::unique_ptr<World> world;
    std::vector<const Floor*> floors;
    std::vector<InstId> enemies;
    int shots_fired = 0;

    Battle() {
        LevelSpec want;
        want.seed = 1234;
        world = make_level_world(&shipped_sprites(), want);
        generate_level(*world);
        World& w = *world;
        w.with<Floor>([&](Floor& f) { floors.push_back(&f); });
        auto* p = w.create<Player>(10016, 10016);
        p->sprite_index = p->spr_idle;
        for (int i = 0; i < kEnemies; ++i) {
            const Floor& f = spot();
            auto* b = w.create<Bandit>(f.x + 16, f.y + 16);
            b->hp = 1e12; // thin enemies do not die; keep them in the way
            enemies.push_back(b->id);
        }
        refill();
    }
    const Floor& spot() { return *floors[static_cast<std::size_t>(world->rand.irandom(floors.size() - 1))]; }
    void refill() {
        World& w = *world;
        const int live = w.count<Bullet1>() + w.count<EnemyBullet1>();
        for (int i = live; i < kBullets; ++i) {
            const Floor& f = spot();
            const bool mine = (shots_fired++ & 1) == 0;
            projectile* s = mine ? static_cast<projectile*>(w.create<Bullet1>(f.x + 16, f.y + 16))
                                 : static_cast<projectile*>(w.create<EnemyBullet1>(f.x + 16, f.y + 16));
            const double dir = w.rand.random(360);
            s->motion_add(dir, mine ? 16 : 4 + w.rand.random(2));
            s->image_angle = dir;
            s->team = mine ? 2 : 1;
        }
    }
    // What the level's own rules would do between frames: the effects are
    // short-lived (their kinds are thin here and would pile up), and an
    // enemy's friction and walls stop its knock-back.
    void tidy() {
        World& w = *world;
        for (const TypeInfo* t : {&BulletHit::static_type(), &EBulletHit::static_type(), &Dust::static_type(),
                                  &Shell::static_type()})
            w.destroy_all(*t, false);
        for (const InstId id : enemies)
            if (Instance* e = w.find(id)) e->speed = 0;
        refill();
    }
};

void BM_FrameUnderFire(benchmark::State& state) {
    Battle b;
    World& w = *b.world;
    for (int i = 0; i < 30; ++i) {
        w.step_frame();
        b.tidy();
    }
    long hits = 0;
    for (auto _ : state) {
        measured_step(w);
        state.PauseTiming();
        hits += kBullets - (w.count<Bullet1>() + w.count<EnemyBullet1>());
        b.tidy();
        state.ResumeTiming();
    }
    state.counters["shots_ended_per_frame"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["instances"] = static_cast<double>(w.instance_count_total());
}
BENCHMARK(BM_FrameUnderFire)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// A fixed number of frames, for instruction counts under a profiler.
BENCHMARK(BM_FrameUnderFire)->Name("BM_FrameUnderFireFixed")->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace
} // namespace hvx::bench
