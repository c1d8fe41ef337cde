#pragma once
// Logic frames of a crowded level: a fresh scene every 45 frames, before its
// shots have spent themselves, with the live enemies and shots sampled every
// 15 frames into the "enemies" and "shots" counters. `fresh(seed)` makes a
// scene whose `w` is the world to step.
#include "enemies/enemy.h"
#include "engine/world.h"
#include "measured_step.h"
#include "projectiles/projectile.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace hvx::bench {

template <class Fresh> void crowd_frames(benchmark::State& state, Fresh&& fresh) {
    std::uint32_t seed = 1;
    auto s = fresh(seed);
    int frame = 0;
    double enemies = 0, shots = 0, samples = 0;
    for (auto _ : state) {
        if (++frame % 45 == 0) {
            state.PauseTiming();
            s = fresh(++seed);
            state.ResumeTiming();
        }
        measured_step(*s.w);
        if (frame % 15 == 0) {
            state.PauseTiming();
            enemies += s.w->template count<enemy>();
            shots += s.w->template count<projectile>();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["enemies"] = enemies / samples;
    state.counters["shots"] = shots / samples;
}

} // namespace hvx::bench
