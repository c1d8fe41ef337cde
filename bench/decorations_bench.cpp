// A logic frame of a generated 3-1 level with its wall-top decorations and
// a giant chest's burst in flight; and fifty decorated wall corners blown
// open in one frame, each decoration taking its three walls with it.
#include "shipped_sprites.h"

#include "core/game.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "run/level_dump.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/decor.h"
#include "world/loot_bursts.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace hvx;

const SpriteTable& sprites() { return bench::shipped_sprites(); }

std::unique_ptr<World> scrapyard(std::uint32_t seed) {
    LevelSpec want;
    want.seed = seed;
    want.area = 3;
    want.subarea = 1;
    auto w = make_level_world(&sprites(), want);
    Player* p = w->create<Player>(0, 0);
    p->sprite_index = p->spr_idle;
    generate_level(*w);
    p->hp = p->max_hp = 1e9;
    return w;
}

void BM_ScrapyardFrameWithABurst(benchmark::State& state) {
    auto w = scrapyard(7);
    World& world = *w;
    for (int i = 0; i < 5; ++i) world.step_frame();
    const Player* p = world.first<Player>();
    int frames = 0;
    for (auto _ : state) {
        // A burst lives 25 frames: a fresh one keeps the spill going.
        if (frames++ % 25 == 0) world.create<ZezezWeaponSpawn>(p->x + 64, p->y);
        world.step_frame();
    }
    state.counters["TopPots"] = world.count<TopPot>();
    state.counters["WepPickups"] = world.count<WepPickup>();
}
BENCHMARK(BM_ScrapyardFrameWithABurst)->Unit(benchmark::kMicrosecond);

void BM_FiftyDecoratedWallsBlownOpen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LevelSpec want;
        want.seed = 1;
        want.area = 1;
        auto w = make_level_world(&sprites(), want);
        World& world = *w;
        ensure_tile_grid(world);
        for (int k = 0; k < 50; ++k) {
            const double x = 20000 + 64 * k, y = 20000;
            for (const auto& [i, j] : {std::pair{-1, -1}, {0, -1}, {-1, 0}})
                world.create<Wall>(x + 16 * i, y + 16 * j);
            world.create<FloorExplo>(x, y);
            world.create<TopDecalDesert>(x, y);
        }
        state.ResumeTiming();
        world.step_frame();
        benchmark::DoNotOptimize(world.count<FloorExplo>());
    }
}
BENCHMARK(BM_FiftyDecoratedWallsBlownOpen)->Unit(benchmark::kMicrosecond);

} // namespace
