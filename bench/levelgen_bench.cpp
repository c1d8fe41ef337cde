// Generating whole levels headless: per-level time over many seeds, and a
// whole-level benchmark for the usual report.
#include "run/game_cont.h"
#include "run/level_dump.h"
#include "run/level_sprites.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const hvx::SpriteTable& sprites() {
    static const hvx::SpriteTable t = [] {
        hvx::SpriteTable s;
        hvx::add_generation_sprites(s);
        return s;
    }();
    return t;
}

// The thread's CPU time: on a busy machine wall time also counts the waits.
double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double build_ms(std::uint32_t seed, double area, double subarea) {
    hvx::LevelSpec want;
    want.seed = seed;
    want.area = area;
    want.subarea = subarea;
    const double t0 = cpu_ms();
    auto w = hvx::make_level_world(&sprites(), want);
    hvx::generate_level(*w);
    w.reset();
    return cpu_ms() - t0;
}

void BM_GenerateLevel(benchmark::State& state) {
    std::uint32_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(build_ms(seed++, 1, 1));
}
BENCHMARK(BM_GenerateLevel)->Unit(benchmark::kMillisecond);

// A fixed set of levels, for instruction counts under a profiler.
void BM_FixedLevels(benchmark::State& state) {
    for (auto _ : state)
        for (std::uint32_t s = 0; s < 20; ++s) benchmark::DoNotOptimize(build_ms(s * 7919 + 13, 1 + s % 7, 1));
}
BENCHMARK(BM_FixedLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 seeds over the regular areas: median and slowest level in CPU ms,
// overall and per area (counters "A-B_med" and "A-B_max").
void BM_ThousandSeeds(benchmark::State& state) {
    constexpr double kAreas[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {0, 1}, {3, 3}, {7, 3}};
    constexpr std::size_t kN = std::size(kAreas);
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (auto _ : state) {
        std::vector<double> times, per_area[kN];
        for (std::uint32_t s = 0; s < 1000; ++s) {
            const auto& a = kAreas[s % kN];
            times.push_back(build_ms(s * 7919 + 13, a[0], a[1]));
            per_area[s % kN].push_back(times.back());
        }
        state.counters["median_ms"] = median(times);
        state.counters["max_ms"] = times.back();
        for (std::size_t k = 0; k < kN; ++k) {
            const std::string name = std::to_string(int(kAreas[k][0])) + "-" + std::to_string(int(kAreas[k][1]));
            state.counters[name + "_med"] = median(per_area[k]);
            state.counters[name + "_max"] = per_area[k].back();
        }
    }
}
BENCHMARK(BM_ThousandSeeds)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
