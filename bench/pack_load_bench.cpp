// Loading a resource pack of 300 sprite files (50 of them frame files) and
// 50 short sounds: with every sound checked by the checking child, and with
// every verdict remembered.
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_table.h"
#include "engine/gfx/renderer.h"
#include "engine/launch.h"
#include "engine/log.h"
#include "flow/game_setup.h"
#include "modding/ogg_check.h"
#include "modding/resource_packs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Builds a resource pack in a temp folder, brings up a headless game on it, and lets the two
// benchmarks time repeated reloads. The constructor writes the pack before the game is set up with
// that folder as its data directory, and runs one frame before any timed reload. Both benchmarks
// build their own instance, so set-up stays outside the timed loop and no files carry over between
// them.
struct PackBench {
    fs::path dir = fs::temp_directory_path() / "hvx_pack_bench";
    hvx::SpriteTable sprites;
    hvx::Audio audio{hvx::AudioOutput::Loopback};
    std::unique_ptr<hvx::Renderer> renderer;
    std::unique_ptr<hvx::World> world;

    PackBench() {
        hvx::set_log_to_stderr(false);
        fs::remove_all(dir);
        const std::string assets = hvx::source_assets_dir();
        sprites.load_manifest(assets + "/sprites.txt");
        hvx::SoundTable table;
        table.load_manifest(assets + "/sounds.txt");
        const fs::path pack = dir / "resourcepacks" / "big";
        fs::create_directories(pack / "usersprites");
        fs::create_directories(pack / "usersounds");
        int strips = 0, frames = 0;
        sprites.for_each([&](const hvx::SpriteInfo& s) {
            // Keeps the images small: at most 4096 pixels a frame, so 64x64 passes and 65x64 does
            // not.
            if (s.name.empty() || s.name[0] != 's' || s.width * s.height > 64 * 64) return;
            if (strips < 250) {
                // A strip holds the frames side by side: a 16x16 sprite of 4 frames gives a 64x16
                // image.
                hvx::save_png(hvx::Image(s.width * s.frames, s.height, hvx::make_pixel(0x2040ff, 255)),
                              (pack / "usersprites" / (s.name + ".png")).string());
                ++strips;
            } else if (frames < 50) {
                hvx::save_png(hvx::Image(s.width, s.height, hvx::make_pixel(0xff4020, 255)),
                              (pack / "usersprites" / (s.name + "_frame0.png")).string());
                ++frames;
            }
        });
        const std::string tone = std::string(HVX_BENCH_FIXTURES) + "/audio/tone_mono.ogg";
        int sounds = 0;
        table.for_each([&](const hvx::SoundInfo& s) {
            // Returning cannot end the walk over the table, so once 50 are copied the remaining
            // entries fall through here.
            if (sounds == 50 || s.name.rfind("snd", 0) != 0) return;
            fs::copy_file(tone, pack / "usersounds" / (s.name + ".ogg"));
            ++sounds;
        });
        // The table is moved away here, so the walk that picks sound names has to come first.
        audio.use_table(std::move(table));
        world = std::make_unique<hvx::World>(&sprites);
        world->audio = &audio;
        hvx::LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = dir.string();
        opts.sound_checker = HVX_BENCH_GAME_BINARY;
        hvx::setup_game(*world, opts, hvx::offline_host());
        renderer = std::make_unique<hvx::Renderer>(sprites, assets);
        renderer->attach(*world);
        world->start(0);
        world->input.begin_frame();
        world->step_frame();
    }
    // The world goes before its folder is deleted, and the error code keeps a failed removal from
    // throwing out of the destructor.
    ~PackBench() {
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Discards what the previous load brought in, so each call loads the whole pack again.
    void reload() {
        hvx::discard_custom_sounds(*world);
        hvx::discard_custom_sprites(*world);
        hvx::load_resourcepacks(*hvx::uber(*world));
    }
};

void BM_PackLoadEverySoundChecked(benchmark::State& state) {
    PackBench b;
    for (auto _ : state) {
        // Without this, verdicts from the previous pass would spare the later ones their checks; a
        // missing file is no error.
        fs::remove(b.dir / "oggchecks.json");
        b.reload();
    }
    // A total over all iterations, not a figure per load.
    state.counters["children"] = hvx::game(*b.world).part<hvx::OggCheckSetup>().children;
}
BENCHMARK(BM_PackLoadEverySoundChecked)->Unit(benchmark::kMillisecond);

void BM_PackLoadVerdictsRemembered(benchmark::State& state) {
    PackBench b;
    // An untimed first load fills in the verdicts that the timed ones reuse.
    b.reload();
    const int before = hvx::game(*b.world).part<hvx::OggCheckSetup>().children;
    for (auto _ : state) b.reload();
    // Subtracting the earlier count leaves the children of the timed loads alone, 0 when every
    // verdict was reused.
    state.counters["children"] = hvx::game(*b.world).part<hvx::OggCheckSetup>().children - before;
}
BENCHMARK(BM_PackLoadVerdictsRemembered)->Unit(benchmark::kMillisecond);

} // namespace
