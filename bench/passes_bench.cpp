// What each render pass costs a frame, on a generated sewers level (2-1, a
// dark area) with the camera on its spawn: the shadow layer refilled and
// composited, the bloom halos of the level alone and with 300 glowing shots
// in view, and the darkness mask filled and composited. Each pass runs on
// its own over the same view, so the figure is the pass and nothing else.
#include "engine/launch.h"
#include "shipped_sprites.h"
#include "core/game.h"
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "flow/frame_cycle.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "render/back_cont.h"
#include "render/passes.h"
#include "render/pen.h"
#include "render/top_cont.h"
#include "run/level_dump.h"
#include "run/run_globals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace hvx::bench {
namespace {

struct PassLevel {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    BackCont* back = nullptr;
    TopCont* top = nullptr;

    PassLevel() {
        set_log_to_stderr(false);
        renderer = std::make_unique<Renderer>(shipped_sprites(), ::hvx::source_assets_dir());
        LevelSpec want;
        want.seed = 1;
        want.area = area::sewers;
        world = make_level_world(&shipped_sprites(), want);
        auto* p = world->create<Player>(0, 0);
        p->sprite_index = p->spr_idle;
        renderer->attach(*world);
        generate_level(*world);
        World& w = *world;
        back = w.first<BackCont>() ? w.first<BackCont>() : w.create<BackCont>(0, 0);
        top = w.first<TopCont>() ? w.first<TopCont>() : w.create<TopCont>(0, 0);
        top->darkness = 1;
        if (const Player* pl = w.first<Player>()) {
            w.view_x = pl->x - w.view_w / 2;
            w.view_y = pl->y - w.view_h / 2;
        }
        update_view_lists(w);
        renderer->begin_world(w.view_x, w.view_y, static_cast<int>(w.view_w), static_cast<int>(w.view_h));
    }
    ~PassLevel() { renderer->detach(); }

    // `n` shots at rest spread over the view.
    void shots(int n) {
        World& w = *world;
        for (int i = 0; i < n; ++i) {
            auto* b = w.create<Bullet1>(w.view_x + (i * 37) % static_cast<int>(w.view_w),
                                        w.view_y + (i * 53) % static_cast<int>(w.view_h));
            b->image_angle = i * 13;
        }
    }
};

PassLevel& level() {
    static PassLevel l;
    return l;
}

void BM_ShadowPass(benchmark::State& state) {
    PassLevel& l = level();
    for (auto _ : state) {
        scrShadows(*l.back);
        l.back->draw();
    }
    state.counters["walls"] = static_cast<double>(run_globals(*l.world).lisUpdateWalls.size());
}
BENCHMARK(BM_ShadowPass)->Unit(benchmark::kMicrosecond);

void BM_BloomPass(benchmark::State& state) {
    PassLevel& l = level();
    World& w = *l.world;
    w.destroy_all(Bullet1::static_type(), false);
    l.shots(static_cast<int>(state.range(0)));
    for (auto _ : state) scrDrawBloom(w);
    state.counters["floors"] = static_cast<double>(game(w).floor_screen.size());
}
BENCHMARK(BM_BloomPass)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_DarknessPass(benchmark::State& state) {
    PassLevel& l = level();
    Renderer& r = *l.renderer;
    World& w = *l.world;
    for (auto _ : state) {
        scrDarkness(*l.top);
        r.draw_set_blend_mode(BlendMode::InvMultiply);
        r.draw_surface(Pen::spr(l.top->dark), w.view_x, w.view_y);
        r.draw_set_blend_mode(BlendMode::Normal);
    }
}
BENCHMARK(BM_DarknessPass)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx::bench
