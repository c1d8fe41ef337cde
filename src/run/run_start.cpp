#include "run/run_start.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/data/files.h"
#include "modding/console.h"

namespace hvx {

namespace {
// Far more than a seed needs; a bigger file is refused, not read.
constexpr std::size_t kMaxSeedFile = 64 * 1024;
} // namespace

RngSeedSources run_seed_sources(World& w) {
    Game& g = game(w);
    RngSeedSources src;
    if (g.coop != 0) src.coop_seed = Value(g.rng.seed());
    if (const UberCont* uc = uber(w)) {
        src.daily_run = uc->daily_run != 0;
        src.weekly_run = uc->weekly_run != 0;
        src.daily_seed = uc->daily_seed;
        src.weekly_data = uc->weekly_data;
    }
    // Level tools run with no data folder, hence no seed file.
    if (const auto file = data_file(w, "seed.txt")) {
        // One that cannot be read counts as present and unusable: the
        // refusal is logged and the run takes a fresh seed.
        if (file_exists(*file)) src.seed_file = file_read_text(*file, kMaxSeedFile).value_or("");
    }
    if (const Console* c = w.first<Console>(); c && !c->seed.is_null()) src.console_seed = c->seed;
    src.launch_seed = g.platform.launch_seed;
    return src;
}

void rng_init(World& w) { game(w).rng.rng_init(run_seed_sources(w), w.rand); }

} // namespace hvx
