// Any bytes as "seed.txt": the seed a new run takes from it, and the level
// streams that seed drives.
#include "core/rng.h"
#include "engine/random.h"
#include "fuzz/fuzz_target.h"

#include <cmath>

using namespace hvx;

HVX_FUZZ_TARGET(seed_txt) {
    const std::string text(fuzz::as_text(data, size));
    const auto parsed = parse_seed_text(text);
    if (parsed) HVX_FUZZ_CHECK(*parsed >= 0 && *parsed <= 4294967295.0 && *parsed == std::floor(*parsed));

    RngSeedSources src;
    src.seed_file = text;
    src.launch_seed = 77;
    RuntimeRandom runtime;
    RngStreams rng;
    rng.rng_init(src, runtime);
    // A refused file leaves the run on the seed it would have had.
    HVX_FUZZ_CHECK(rng.custom_seed() == parsed.has_value());
    HVX_FUZZ_CHECK(rng.seed() == parsed.value_or(77));

    // Every level of the run draws within its ranges from that seed.
    for (double area : {1.0, 7.0, 107.0}) {
        rng.rng_reset(area, 3, 2);
        for (int s = 0; s < kRngStreamCount; ++s) {
            const auto stream = static_cast<RngStream>(s);
            const double n = rng.rng_next_int(stream);
            HVX_FUZZ_CHECK(n >= 0 && n <= 2147483646 && n == std::floor(n));
            const double f = rng.rng_next_float(stream);
            HVX_FUZZ_CHECK(f >= 0 && f <= 1);
            HVX_FUZZ_CHECK(rng.rng_random_index(stream, 7) < 7);
            HVX_FUZZ_CHECK(rng.rng_choose_index(stream, 3) < 3);
        }
    }
    return 0;
}
