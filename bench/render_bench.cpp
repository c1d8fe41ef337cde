// The renderer's budget: a full frame of sprites, the darkness pass and text,
// and generating the placeholder art of a whole manifest.
#include "engine/launch.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/random.h"
#include "engine/sprites.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace hvx {
namespace {

// A stand-in manifest of n entries with the game's mix of sizes.
std::string bench_manifest(int n) {
    static const struct {
        const char* cat;
        int w, h, frames;
    } kinds[] = {{"enemy", 24, 24, 6}, {"shot", 8, 8, 2},   {"shot", 16, 12, 2},  {"floor", 32, 32, 4},
                 {"wall", 16, 16, 1},  {"player", 24, 24, 8}, {"pickup", 12, 12, 4}, {"effect", 24, 24, 6},
                 {"prop", 16, 24, 2},  {"corpse", 24, 16, 1}, {"boss", 64, 64, 12}, {"interface", 48, 16, 2}};
    std::string out;
    for (int i = 0; i < n; ++i) {
        const auto& k = kinds[i % (sizeof kinds / sizeof kinds[0])];
        out += "sprBench" + std::to_string(i) + " - " + std::to_string(k.frames) + " " + std::to_string(k.w) + " " +
               std::to_string(k.h) + " " + std::to_string(k.w / 2) + " " + std::to_string(k.h / 2) + " 2 2 " +
               std::to_string(k.w - 3) + " " + std::to_string(k.h - 3) + " " + k.cat + "\n";
    }
    return out;
}

// The real manifest (or HVX_BENCH_MANIFEST) when it is complete, else a
// stand-in of the game's size.
const SpriteTable& full_table() {
    static SpriteTable t = [] {
        SpriteTable s;
        const char* other = std::getenv("HVX_BENCH_MANIFEST");
        s.load_manifest(other ? std::string(other) : std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        if (s.size() < 500) {
            s = SpriteTable{};
            s.load_manifest_text(bench_manifest(3000), "bench manifest");
        }
        return s;
    }();
    return t;
}

long peak_rss_kib() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            long v = 0;
            in >> v;
            return v;
        }
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

void BM_GeneratePlaceholders(benchmark::State& state) {
    const SpriteTable& t = full_table();
    std::size_t bytes = 0;
    for (auto _ : state) {
        Renderer r(t, ::hvx::source_assets_dir());
        // Placeholders are made on first use: ask for every one.
        for (int n = 0; n <= t.max_number(); ++n) benchmark::DoNotOptimize(r.pixels(n));
        bytes = r.pixel_bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["sprites"] = static_cast<double>(t.size());
    state.counters["pixel_MiB"] = bytes / 1048576.0;
    state.counters["peak_rss_MiB"] = peak_rss_kib() / 1024.0;
}
BENCHMARK(BM_GeneratePlaceholders)->Unit(benchmark::kMillisecond)->Iterations(5);

// A busy level frame: 2,000 sprites in the proportions of a fight (floors,
// walls, enemies, many turned shots, scaled and faded effects), all on view.
struct Scene {
    SpriteTable table;
    std::unique_ptr<Renderer> r;
    struct Spr {
        int spr;
        double sub, x, y, xs, ys, angle, alpha;
        int blend;
    };
    std::vector<Spr> sprites;
    std::vector<std::string> lines;
    int dark = -1;
    // `only` >= 0 draws every sprite above the floor in that one way
    // (0 plain, 2 turned, 3 scaled), in place of a fight's mix.
    explicit Scene(int only = -1) {
        table.load_manifest_text("floor 0 4 32 32 0 0 0 0 31 31 floor\n"
                                 "wall 1 1 16 16 0 0 0 0 15 15 wall\n"
                                 "enemy 2 6 24 24 12 12 4 4 19 19 enemy\n"
                                 "shot 3 2 8 8 4 4 2 2 5 5 shot\n"
                                 "shotbig 4 2 16 16 8 8 4 4 11 11 shot\n"
                                 "fx 5 6 16 16 8 8 0 0 15 15 effect\n"
                                 "pickup 6 4 12 12 6 6 2 2 9 9 pickup\n"
                                 "prop 7 2 16 16 8 8 2 2 13 13 prop\n"
                                 "corpse 8 1 24 24 12 12 4 8 19 19 corpse\n"
                                 "player 9 8 24 24 12 12 4 4 19 19 player\n"
                                 "gun 10 1 16 8 4 4 0 0 15 7 weapon\n",
                                 "bench manifest");
        r = std::make_unique<Renderer>(table, ::hvx::source_assets_dir());
        RuntimeRandom rng;
        rng.set_seed(12345);
        auto add = [&](int spr, int count, int kind) {
            if (only >= 0) kind = only;
            for (int i = 0; i < count; ++i) {
                Spr s{};
                s.spr = spr;
                s.sub = rng.random(10);
                s.x = 10000 + rng.random(428);
                s.y = 10000 + rng.random(240);
                s.xs = kind == 1 && i % 2 ? -1 : 1; // mirrored
                s.ys = 1;
                s.angle = kind == 2 ? rng.random(360) : 0; // turned
                s.alpha = 1;
                s.blend = c_white;
                if (kind == 3) { // scaled, tinted and faded
                    s.xs = s.ys = 0.5 + rng.random(1.5);
                    s.alpha = 0.3 + rng.random(0.7);
                    s.blend = make_colour_rgb(255, 200, 160);
                }
                sprites.push_back(s);
            }
        };
        for (int y = 0; y < 9; ++y) // the floor under the view
            for (int x = 0; x < 14; ++x) sprites.push_back({0, double(x + y), 10000.0 + x * 32, 10000.0 + y * 32, 1, 1, 0, 1, c_white});
        add(1, 300, 0);
        add(8, 24, 1);
        add(7, 100, 0);
        add(6, 100, 0);
        add(2, 60, 1);
        add(9, 4, 1);
        add(10, 4, 2);
        add(3, 700, 2);
        add(4, 282, 2);
        add(5, 300, 3);
        for (int i = 0; i < 50; ++i) lines.push_back("LEVEL 3-" + std::to_string(i) + " KILLS 1234 ПРИВІТ SCORE 99");
        dark = r->surface_create(428, 240);
    }
    // Parts: 1 sprites, 2 darkness, 4 text.
    // Not inlined, so that a profiler counts frames.
    [[gnu::noinline]] void frame(int parts = 7) {
        r->begin_world(10000, 10000, 428, 240);
        if (parts & 1)
        for (const Spr& s : sprites)
            r->draw_sprite_ext(s.spr, s.sub, s.x, s.y, s.xs, s.ys, s.angle, s.blend, s.alpha);
        // The darkness pass: a view-size mask, lights punched in, laid over the view.
        if (parts & 2) {
        r->surface_set_target(dark);
        r->draw_clear(c_white);
        r->draw_set_colour(make_colour_rgb(128, 128, 128));
        for (int i = 0; i < 6; ++i) r->draw_circle(40 + i * 70, 120, 60, false);
        r->draw_set_colour(c_black);
        for (int i = 0; i < 6; ++i) r->draw_circle(40 + i * 70, 120, 30, false);
        r->surface_reset_target();
        r->draw_set_blend_mode(BlendMode::InvMultiply);
        r->draw_surface(dark, 10000, 10000);
        r->draw_set_blend_mode(BlendMode::Normal);
        }
        r->begin_overlay(428, 240);
        r->draw_set_font(kStandardFont);
        r->draw_set_colour(c_white);
        if (parts & 4)
            for (int i = 0; i < 50; ++i) r->draw_text(4, 2 + i * 4.7, lines[i]);
        r->end_frame();
    }
};

// With HVX_BENCH_DIGESTS set, the frame's digest goes to stderr, so that
// two builds can be checked for the same pixels.
void report_digest(const char* what, const Renderer& r) {
    if (std::getenv("HVX_BENCH_DIGESTS"))
        std::fprintf(stderr, "%s %016llx\n", what, static_cast<unsigned long long>(image_digest(r.frame())));
}

void BM_RenderFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.frame();
        benchmark::DoNotOptimize(scene.r->frame().px.data());
    }
    if (const char* out = std::getenv("HVX_BENCH_FRAME_PNG")) scene.r->save_frame(out);
    report_digest("frame", *scene.r);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The frame's parts alone: 1 sprites, 2 darkness, 4 text, 0 the frame set-up.
void BM_RenderPart(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.frame(static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RenderPart)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// A frame of 2,000 sprites at 428 x 240, no darkness or text: the fight's
// mix, and each way of drawing alone.
void render_sprites(benchmark::State& state, int only, const char* what) {
    Scene scene(only);
    scene.sprites.resize(std::min<std::size_t>(scene.sprites.size(), static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        scene.frame(1);
        benchmark::DoNotOptimize(scene.r->frame().px.data());
    }
    report_digest(what, *scene.r);
}
void BM_RenderSprites(benchmark::State& state) { render_sprites(state, -1, "sprites"); }
void BM_RenderSpritesPlain(benchmark::State& state) { render_sprites(state, 0, "plain"); }
void BM_RenderSpritesTurned(benchmark::State& state) { render_sprites(state, 2, "turned"); }
void BM_RenderSpritesScaled(benchmark::State& state) { render_sprites(state, 3, "scaled"); }
BENCHMARK(BM_RenderSprites)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSpritesPlain)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSpritesTurned)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSpritesScaled)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Nothing drawn at the title's 320 x 240: the clear, the copy into the
// frame and the overlay set-up; against a plain copy of the same buffer.
void BM_EmptyFrame(benchmark::State& state) {
    SpriteTable none;
    Renderer r(none, ::hvx::source_assets_dir());
    for (auto _ : state) {
        r.begin_world(0, 0, 320, 240);
        r.begin_overlay(320, 240);
        r.end_frame();
        benchmark::DoNotOptimize(r.frame().px.data());
    }
    report_digest("empty", r);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The floor the other figures are read against. Both buffers start on a page:
// glibc's copy runs many times slower when source and destination lie a few
// bytes apart modulo 4096, which vector storage makes a matter of chance.
void BM_BufferCopy(benchmark::State& state) {
    constexpr std::size_t kPage = 4096, kBytes = 320 * 240 * sizeof(Pixel);
    constexpr std::size_t kRounded = (kBytes + kPage - 1) / kPage * kPage;
    auto page_buffer = [] { return static_cast<Pixel*>(std::aligned_alloc(kPage, kRounded)); };
    const std::unique_ptr<Pixel, decltype(&std::free)> from(page_buffer(), &std::free), to(page_buffer(), &std::free);
    std::fill_n(from.get(), 320 * 240, 0xFF000000u);
    for (auto _ : state) {
        std::memcpy(to.get(), from.get(), kBytes);
        benchmark::DoNotOptimize(to.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BufferCopy)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx
