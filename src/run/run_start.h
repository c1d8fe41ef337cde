#pragma once
// Where a new run's seed comes from.
#include "core/rng.h"
#include "engine/world.h"

namespace hvx {

// Every seed source as it stands now: the co-op seed while a co-op game
// runs, the daily or weekly run's seed, the number in "seed.txt" in the data
// folder, the console's seed, and the launch seed (--seed on a headless run).
RngSeedSources run_seed_sources(World& w);

// Chooses the run seed from those sources and sets every stream and the
// runtime's random source to it. The run state's creation calls it, so
// every run start and restart does.
void rng_init(World& w);

} // namespace hvx
