// Start-up cost of reading the shipped sprite manifest.
#include "engine/launch.h"
#include <benchmark/benchmark.h>

#include "engine/sprites.h"

#include <fstream>
#include <sstream>

// The file is read into memory once, before the timed loop, so an iteration pays for building,
// filling and dropping a fresh table and not for opening or reading the file.
static void BM_LoadSpriteManifest(benchmark::State& state) {
    std::ifstream in(std::string(::hvx::source_assets_dir()) + "/sprites.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (auto _ : state) {
        hvx::SpriteTable table;
        table.load_manifest_text(text);
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(BM_LoadSpriteManifest)->Unit(benchmark::kMicrosecond);
