#pragma once
// The thirteen seeded random streams. Everything that must repeat for the
// same run seed (levels, enemies, props, chests, weapon choice, drops)
// draws from here, never from the runtime's own random source.
//
// Each stream is a linear congruential generator stepped in double
// precision: the product and the sum are rounded separately (no fused
// multiply-add, no extended precision), which is what makes the sequences
// match the game's. The whole project builds with -ffp-contract=off.
#include "engine/random.h"
#include "engine/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hvx {

enum class RngStream : int {
    Layout = 0,    // floor walker and floor placement, vault statue places
    Enemies = 1,   // enemy population and police arrivals
    Props = 2,     // props and wall decorations
    Weapons = 3,   // weapon choice for chests and drops
    Ammo = 4,      // ammunition chests
    Unused5 = 5,   // never reset, never drawn from
    Chests = 6,    // chests
    Unused7 = 7,
    Police = 8,    // police spawn positions
    Drops = 9,     // death drops
    Unused10 = 10,
    EnemyAim = 11, // aim spread of a few enemies
    Unused12 = 12,
};

inline constexpr int kRngStreamCount = 13;

// Where a run's seed may come from, gathered by the caller (files and the
// console are read elsewhere).
struct RngSeedSources {
    // Co-op: the seed the co-op start or restart delivered. When present it
    // is kept; "seed.txt" and the console seed do not override it.
    std::optional<Value> coop_seed;
    bool daily_run = false;
    bool weekly_run = false;
    Value daily_seed;  // UberCont.daily_seed
    Value weekly_data; // UberCont.weekly_data; its "seed" member is used
    // The text of "seed.txt" when the file exists in the data folder.
    std::optional<std::string> seed_file;
    // The console's seed when the console exists and its seed is set.
    std::optional<Value> console_seed;
    // A headless run started with --seed uses that in place of a seed from
    // the clock, so it plays the same every time.
    std::optional<std::uint32_t> launch_seed;
};

class RngStreams {
public:
    static constexpr double rng_m = 2147483647.0; // 2^31 - 1
    static constexpr double rng_a = 1103515245.0;
    static constexpr double rng_c = 12345.0;

    // Chooses the run seed, sets every stream to it and seeds the runtime's
    // own random source with it.
    void rng_init(const RngSeedSources& sources, RuntimeRandom& runtime);
    // Resets every stream but 5 for the level about to be built.
    void rng_reset(double area, double subarea, double loops);
    // Sets all thirteen streams (the co-op start, the jungle level-up).
    void rng_set_all(double state);
    // The co-op start: takes the delivered seed as the run seed and sets all
    // thirteen streams to it. A seed that is not a whole number from 0 to
    // 2^32-1 is logged and refused (returns false; nothing changes).
    bool rng_set_delivered_seed(const Value& seed);

    // seed + area + sub-level + loop: the state every reset stream starts
    // a level from (population sets stream 0 to it again).
    double level_state(double area, double subarea, double loops) const { return seed_ + area + subarea + loops; }

    // Advances the stream; the new state, 0 to 2147483646.
    double rng_next_int(RngStream s);
    // The new state / 2147483646: 0 to 1, both ends included.
    double rng_next_float(RngStream s);
    double rng_rnd(RngStream s, double lo, double hi);
    double rng_spread(RngStream s, double a) { return rng_rnd(s, -a, a); }
    // b + floor(u * (a - b)) with u the new state / 2147483647.
    double rng_next_range(RngStream s, double a, double b);
    // 0 to n - 1, and n itself when the new state is exactly 0.
    double rng_random(RngStream s, double n) { return rng_next_range(s, 0, n); }
    // rng_random for indexing a table of n entries: never n.
    std::size_t rng_random_index(RngStream s, std::size_t n);

    // 0-based index of the value rng_choose picks among k (k >= 1); the first
    // and last have half the weight of each inner one.
    std::size_t rng_choose_index(RngStream s, std::size_t k);
    template <class T, class... Rest> T rng_choose(RngStream s, T first, Rest... rest) {
        const T values[] = {first, static_cast<T>(rest)...};
        return values[rng_choose_index(s, 1 + sizeof...(rest))];
    }

    double seed() const { return seed_; }
    bool custom_seed() const { return custom_seed_; }
    double state(RngStream s) const { return state_[index(s)]; }
    void set_state(RngStream s, double v) { state_[index(s)] = v; }
    const std::array<double, kRngStreamCount>& states() const { return state_; }

    // The run snapshot's members: `rng_state` (the 13 states), `seed` and
    // `custom_seed`.
    Value rng_state_value() const;
    // Checked restore from those members: all or nothing. A bad member is
    // logged and leaves every stream as it was.
    bool restore(const Value& rng_state, const Value& seed, const Value& custom_seed);

private:
    static constexpr std::size_t index(RngStream s) { return static_cast<std::size_t>(s); }
    double seed_ = 0;
    bool custom_seed_ = false;
    std::array<double, kRngStreamCount> state_{};
};

// A seed as the game accepts it: a whole number from 0 to 2^32-1, given as
// a number or as text starting with one. nullopt for anything else.
std::optional<double> parse_seed(const Value& v);
std::optional<double> parse_seed_text(std::string_view text);
// A refused seed as the log shows it: its text, cut to 40 characters.
std::string describe_seed(const Value& v);

} // namespace hvx
