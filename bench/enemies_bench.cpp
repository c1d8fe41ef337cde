// A logic frame of a generated level crowded with thinking enemies: 200 of
// the desert and sewer kinds in sight of a standing player, and 1,000 enemy
// shots in flight.
#include "engine/launch.h"
#include "core/game.h"
#include "engine/gmath.h"
#include "engine/sprites.h"
#include "enemies/kinds.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "run/level_dump.h"
#include "run/tiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hvx;

const SpriteTable& sprites() {
    static const SpriteTable t = [] {
        SpriteTable s;
        s.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        return s;
    }();
    return t;
}

constexpr int kEnemies = 200, kShots = 1000;

// With `all_in_sight` every enemy stands where the player sees it, several
// to a cell; otherwise one to a cell, those in sight first.
std::unique_ptr<World> crowded_level(std::uint32_t seed, bool all_in_sight) {
    LevelSpec want;
    want.seed = seed;
    want.area = area::sewers;
    want.subarea = 1;
    auto w = make_level_world(&sprites(), want);
    auto* p = w->create<Player>(0, 0);
    p->sprite_index = p->spr_idle;
    p->hp = p->max_hp = 1e9; // the crowd must not end the run mid-measure
    generate_level(*w);
    w->destroy_all(enemy::static_type(), false);
    // One to a floor cell, those the player can see first.
    std::vector<const Floor*> cells, hidden;
    w->with<Floor>([&](Floor& f) {
        const bool seen = !w->collision_line(p->x, p->y, f.x + 16, f.y + 16, Wall::static_type());
        (seen ? cells : hidden).push_back(&f);
    });
    if (!all_in_sight) cells.insert(cells.end(), hidden.begin(), hidden.end());
    const TypeInfo* kinds[] = {&Bandit::static_type(), &Bandit::static_type(),    &Rat::static_type(),
                               &Rat::static_type(),    &Maggot::static_type(),    &BigMaggot::static_type(),
                               &Scorpion::static_type(), &Ratking::static_type(), &Exploder::static_type(),
                               &Mimic::static_type()};
    for (int i = 0; i < kEnemies && !cells.empty(); ++i) {
        const Floor& f = *cells[i % cells.size()];
        const double jitter = all_in_sight ? 6 : 0;
        w->create_instance(*kinds[i % std::size(kinds)], f.x + 16 + w->rand.random_range(-jitter, jitter),
                           f.y + 16 + w->rand.random_range(-jitter, jitter));
    }
    for (int i = 0; i < kShots; ++i) {
        auto* s = w->create<EnemyBullet1>(p->x + w->rand.random_range(-200, 200), p->y + w->rand.random_range(-200, 200));
        s->team = 1;
        s->motion_add(w->rand.random(360), 4);
    }
    return w;
}

void BM_CrowdedLogicFrame(benchmark::State& state) {
    std::uint32_t seed = 1;
    const bool all_in_sight = state.range(0) != 0;
    auto w = crowded_level(seed, all_in_sight);
    int frame = 0;
    double enemies = 0, shots = 0, seen = 0, samples = 0;
    for (auto _ : state) {
        // A fresh crowd every ten seconds, before it thins out.
        if (++frame % 300 == 0) {
            state.PauseTiming();
            w = crowded_level(++seed, all_in_sight);
            state.ResumeTiming();
        }
        w->step_frame();
        if (frame % 30 == 0) {
            state.PauseTiming();
            enemies += w->count<enemy>();
            shots += w->count<projectile>();
            // The crowd can kill the player before its ten seconds are up.
            if (const Player* p = w->first<Player>()) w->with<enemy>([&](enemy& e) { seen += e.in_sight(*p); });
            ++samples;
            state.ResumeTiming();
        }
    }
    const double n = samples;
    state.counters["enemies"] = enemies / n;
    state.counters["in_sight"] = seen / n;
    state.counters["shots"] = shots / n;
}
BENCHMARK(BM_CrowdedLogicFrame)->ArgName("all_in_sight")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
