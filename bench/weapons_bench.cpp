// A logic frame of a generated level with 200 enemies and 1,000 live shots
// of the weapon families (beams, flame streams, pellets, bolts, a few
// wall-breaking blasts), replaced as they end; and a beam's trace alone.
#include "enemies/kinds.h"
#include "shipped_sprites.h"
#include "engine/sprites.h"
#include "measured_step.h"
#include "player/player.h"
#include "projectiles/beams.h"
#include "projectiles/blasts.h"
#include "projectiles/bolts.h"
#include "projectiles/flames.h"
#include "projectiles/pellets.h"
#include "run/level_dump.h"
#include "run/tiles.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace hvx::bench {
namespace {

constexpr int kEnemies = 200;

struct Mix {
    const TypeInfo& (*kind)();
    int live;
    double speed; // 0: a beam, traced where it stands
};

// 1,000 shots in all.
const Mix kMix[] = {
    {&Laser::static_type, 20, 0},
    {&Flame::static_type, 330, 7},
    {&Bullet2::static_type, 330, 15},
    {&Bolt::static_type, 316, 24},
    {&Explosion::static_type, 4, 0},
};

struct Battle {
    std::unique_ptr<World> world;
    std::vector<const Floor*> floors;
    std::vector<InstId> enemies;

    explicit Battle(bool with_enemies = true) {
        LevelSpec want;
        want.seed = 1234;
        world = make_level_world(&shipped_sprites(), want);
        generate_level(*world);
        World& w = *world;
        w.with<Floor>([&](Floor& f) { floors.push_back(&f); });
        auto* p = w.create<Player>(10016, 10016);
        p->sprite_index = p->spr_idle;
        if (!with_enemies) return;
        for (int i = 0; i < kEnemies; ++i) {
            const Floor& f = spot();
            auto* b = w.create<Bandit>(f.x + 16, f.y + 16);
            b->hp = 1e12; // kept in the way, as the shots would otherwise thin them out
            enemies.push_back(b->id);
        }
        refill();
    }
    const Floor& spot() { return *floors[static_cast<std::size_t>(world->rand.irandom(floors.size() - 1))]; }
    void refill() {
        World& w = *world;
        for (const Mix& m : kMix)
            for (int i = static_cast<int>(w.count(m.kind())); i < m.live; ++i) {
                const Floor& f = spot();
                auto* s = static_cast<projectile*>(w.create_instance(m.kind(), f.x + 16, f.y + 16));
                const double dir = w.rand.random(360);
                s->image_angle = dir;
                s->team = team::players;
                if (m.speed > 0) s->motion_add(dir, m.speed);
                else if (s->is<Laser>()) s->alarm(0);
            }
    }
    // What the level's own rules would do between frames: thin effects
    // would pile up, enemies' friction stops their knock-back, and broken
    // walls are put back so the level keeps its shape.
    void tidy() {
        World& w = *world;
        for (const TypeInfo* t : {&Dust::static_type(), &Smoke::static_type(), &BulletHit::static_type(),
                                  &Scorch::static_type(), &BoltStick::static_type()})
            w.destroy_all(*t, false);
        for (const InstId id : enemies)
            if (Instance* e = w.find(id)) e->speed = 0;
        refill();
    }
};

void BM_WeaponShotsFrame(benchmark::State& state) {
    Battle b;
    World& w = *b.world;
    for (int i = 0; i < 30; ++i) {
        w.step_frame();
        b.tidy();
    }
    for (auto _ : state) {
        measured_step(w);
        state.PauseTiming();
        b.tidy();
        state.ResumeTiming();
    }
    state.counters["instances"] = static_cast<double>(w.instance_count_total());
}
BENCHMARK(BM_WeaponShotsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// A fixed number of frames, for instruction counts under a profiler.
BENCHMARK(BM_WeaponShotsFrame)->Name("BM_WeaponShotsFrameFixed")->Unit(benchmark::kMicrosecond)->Iterations(100);

// One beam's first trace across the level's floor.
void BM_BeamTrace(benchmark::State& state) {
    Battle b(state.range(0) != 0);
    World& w = *b.world;
    for (auto _ : state) {
        state.PauseTiming();
        const Floor& f = b.spot();
        auto* l = w.create<Laser>(f.x + 16, f.y + 16);
        l->image_angle = w.rand.random(360);
        l->team = team::players;
        state.ResumeTiming();
        l->alarm(0);
        state.PauseTiming();
        w.destroy_all(Laser::static_type(), false);
        w.destroy_all(Smoke::static_type(), false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BeamTrace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace hvx::bench
