#pragma once
// The frame a benchmark measures, kept out of line so that a profiler can
// count it alone (callgrind --toggle-collect='hvx::bench::measured_step*'),
// without the set-up and warm-up frames around it.
#include "engine/world.h"

namespace hvx::bench {

[[gnu::noinline]] inline void measured_step(World& w) {
    w.input.begin_frame();
    w.step_frame();
}

} // namespace hvx::bench
