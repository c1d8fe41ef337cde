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
#include <vector>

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
        // A burst lives 25 frames: then its spill is cleared and a fresh one starts.
        if (frames++ % 25 == 0) {
            state.PauseTiming();
            world.destroy_all(WepPickup::static_type(), false);
            world.create<ZezezWeaponSpawn>(p->x + 64, p->y);
            state.ResumeTiming();
        }
        world.step_frame();
    }
    state.counters["TopPots"] = world.count<TopPot>();
    state.counters["instances"] = static_cast<double>(world.instance_count_total());
}
BENCHMARK(BM_ScrapyardFrameWithABurst)->Unit(benchmark::kMicrosecond);

// Each decoration sits on the corner of four wall cells, one of them blown
// open: the frame turns the other 150 into open floor.
void BM_FiftyDecoratedWallsBlownOpen(benchmark::State& state) {
    std::vector<std::unique_ptr<World>> kept; // freed after the timing
    for (auto _ : state) {
        state.PauseTiming();
        LevelSpec want;
        want.seed = 1;
        want.area = 1;
        World& world = *kept.emplace_back(make_level_world(&sprites(), want));
        ensure_tile_grid(world);
        for (int k = 0; k < 50; ++k) {
            const double x = 20000 + 64 * k, y = 20000;
            for (const auto& [i, j] : {std::pair{-1, -1}, {0, -1}, {-1, 0}})
                world.create<Wall>(x + 16 * i, y + 16 * j);
            world.create<FloorExplo>(x, y);
            if (state.range(0) != 0) world.create<TopDecalDesert>(x, y);
        }
        state.ResumeTiming();
        world.step_frame();
        state.PauseTiming();
        state.counters["FloorExplo"] = world.count<FloorExplo>();
        state.ResumeTiming();
    }
}
// Arg 0: the same walls without decorations, the frame's cost without the blast.
BENCHMARK(BM_FiftyDecoratedWallsBlownOpen)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(40);

} // namespace
