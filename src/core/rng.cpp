/*
 * Picks a run's seed and steps thirteen separate generator states from it. rng_init settles the
 * seed by the rank of its sources and fills every state; rng_reset then restarts the streams for a
 * level from the seed and the level's position. The drawing methods go through rng_next_int, so a
 * draw moves just the named stream by one step, and an extra or missing draw shifts everything
 * later in that stream. rng_state_value and restore carry the states through a run snapshot.
 */
#include "core/rng.h"
#include "core/areas.h"

#include "engine/gmath.h"
#include "engine/log.h"

#include <cmath>

namespace hvx {
namespace {
constexpr double kSeedMax = 4294967295.0;     // 2^32 - 1
constexpr double kStateLimit = 9007199254740992.0; // 2^53: beyond it states stop being whole

bool whole_in(double v, double lo, double hi) { return std::isfinite(v) && v == std::trunc(v) && v >= lo && v <= hi; }

std::string excerpt(std::string_view text) {
    constexpr std::size_t kMax = 40;
    if (text.size() <= kMax) return log_escape(text);
    return log_escape(text.substr(0, kMax)) + "...";
}

std::string describe(const Value& v) { return v.is_string() ? excerpt(v.get<std::string>()) : excerpt(value_dump(v)); }

void report_bad_seed(std::string_view source, std::string_view shown) {
    log_error(std::string("Seed from ") + std::string(source) + " is not a whole number from 0 to 4294967295 (\"" +
              std::string(shown) + "\"); using a fresh seed");
}

// Takes numbers only. restore calls this directly instead of parse_seed, so a snapshot seed given
// as text is refused.
std::optional<double> seed_number(const Value& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!whole_in(d, 0, kSeedMax)) return std::nullopt;
    return d;
}

// The seed a run gets when nothing forces one.
double fresh_seed(const RngSeedSources& src, RuntimeRandom& runtime) {
    if (src.launch_seed) return *src.launch_seed;
    runtime.randomise();
    return runtime.get_seed();
}
} // namespace

std::optional<double> parse_seed_text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double whole = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        // Stopping here keeps the running value small enough for a double to hold exactly, however
        // many digits follow.
        if (whole > kSeedMax) return std::nullopt;
    }
    bool fraction = false;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            if (text[i] != '0') fraction = true;
    }
    // Text after the number is ignored, so "12abc" gives 12. "7.0" gives 7 and "-0" passes as
    // zero, while "7.5", "-3" and "." are refused.
    if (digits == 0 || fraction || (negative && whole != 0)) return std::nullopt;
    return whole;
}

std::string describe_seed(const Value& v) { return describe(v); }

std::optional<double> parse_seed(const Value& v) {
    if (v.is_string()) return parse_seed_text(v.get<std::string>());
    return seed_number(v);
}

void RngStreams::rng_init(const RngSeedSources& src, RuntimeRandom& runtime) {
    const bool coop = src.coop_seed.has_value();
    double seed = 0;
    if (coop) {
        if (auto delivered = parse_seed(*src.coop_seed)) {
            seed = *delivered;
        } else {
            report_bad_seed("the co-op host", describe(*src.coop_seed));
            seed = fresh_seed(src, runtime);
        }
    } else {
        seed = fresh_seed(src, runtime);
    }
    custom_seed_ = false;

    auto take = [&](std::optional<double> given, std::string_view source, std::string_view shown, bool custom) {
        if (!given) {
            report_bad_seed(source, shown);
            return;
        }
        seed = *given;
        custom_seed_ = custom;
    };
    // A daily run comes first, even in co-op, and the weekly flag counts only inside it. Of the
    // other two, a seed.txt that exists hides the console seed even when its text is refused.
    if (src.daily_run) {
        const bool weekly = src.weekly_run;
        // Weekly data without a "seed" member leaves this at 0, which is itself a valid seed.
        Value given = 0;
        if (!weekly) given = src.daily_seed;
        else if (src.weekly_data.is_object() && src.weekly_data.contains("seed")) given = src.weekly_data["seed"];
        take(parse_seed(given), weekly ? "the weekly data" : "the daily data", describe(given), false);
    } else if (!coop && src.seed_file) {
        take(parse_seed_text(*src.seed_file), "seed.txt", excerpt(*src.seed_file), true);
    } else if (!coop && src.console_seed) {
        take(parse_seed(*src.console_seed), "the console", describe(*src.console_seed), true);
    }

    seed_ = seed;
    state_.fill(seed);
    runtime.set_seed(static_cast<std::uint32_t>(seed));
}

void RngStreams::rng_reset(double area, double subarea, double loops) {
    const double start = level_state(area, subarea, loops);
    // Stream 5 keeps its state. The others share one start here, so they give equal numbers for
    // equal draw counts: seed 1000, area 3, sub-level 2 and loop 1 start them at 1006.
    for (int i = 0; i < kRngStreamCount; ++i)
        if (i != index(RngStream::Unused5)) state_[i] = start;
    // The police headquarters are laid out the same in every run.
    if (area == area::headquarters) state_[index(RngStream::Layout)] = subarea + 24;
}

void RngStreams::rng_set_all(double v) { state_.fill(v); }

bool RngStreams::rng_set_delivered_seed(const Value& seed) {
    auto s = parse_seed(seed);
    if (!s) {
        log_error("Co-op start with a seed that is not a whole number from 0 to 4294967295 (\"" + describe(seed) +
                  "\"); ignored");
        return false;
    }
    // The custom flag and the runtime's own random source are left alone, unlike in rng_init.
    seed_ = *s;
    state_.fill(*s);
    return true;
}

double RngStreams::rng_next_int(RngStream s) {
    double& st = state_[index(s)];
    // Two roundings, in this order; fmod is exact.
    const double p = rng_a * st;
    const double q = p + rng_c;
    // State 2 gives the product 2207030490, then the sum 2207042835, and the remainder is
    // 59559188. From states of about 8.2 million up, the product passes 2^53 and is rounded, so
    // merging the steps or using exact integers would change the sequence.
    st = std::fmod(q, rng_m);
    return st;
}

double RngStreams::rng_next_float(RngStream s) { return rng_next_int(s) / 2147483646.0; }

double RngStreams::rng_rnd(RngStream s, double lo, double hi) {
    const double scaled = rng_next_float(s) * (hi - lo);
    return scaled + lo;
}

double RngStreams::rng_next_range(RngStream s, double a, double b) {
    const double u = rng_next_int(s) / 2147483647.0;
    return b + std::floor(u * (a - b));
}

std::size_t RngStreams::rng_random_index(RngStream s, std::size_t n) {
    // The draw comes before the check on n, so an empty table still advances the stream.
    const double r = rng_random(s, static_cast<double>(n));
    if (n == 0 || !(r >= 0)) return 0;
    const auto last = static_cast<double>(n - 1);
    return static_cast<std::size_t>(r > last ? last : r);
}

std::size_t RngStreams::rng_choose_index(RngStream s, std::size_t k) {
    if (k == 0) k = 1;
    // For k = 3 the draw lies from 1 to 3: half a unit rounds to 1, half a unit to 3 and a whole
    // unit to 2. A single choice still costs one draw.
    const double i = round_even(rng_rnd(s, 1, static_cast<double>(k)));
    if (!(i >= 1)) return 0;
    const auto kk = static_cast<double>(k);
    return static_cast<std::size_t>(i > kk ? kk : i) - 1;
}

Value RngStreams::rng_state_value() const {
    Value arr = Value::array();
    for (double v : state_) arr.push_back(v);
    return arr;
}

bool RngStreams::restore(const Value& rng_state, const Value& seed, const Value& custom_seed) {
    if (!rng_state.is_array() || rng_state.size() != kRngStreamCount) {
        log_error("Run snapshot: rng_state is not an array of 13 numbers");
        return false;
    }
    std::array<double, kRngStreamCount> states{};
    for (int i = 0; i < kRngStreamCount; ++i) {
        const Value& v = rng_state[i];
        // The bound is 2^53 and not rng_m because a stream just reset holds the seed plus the
        // level's position, which can exceed rng_m.
        if (!v.is_number() || !whole_in(v.get<double>(), 0, kStateLimit)) {
            log_error("Run snapshot: random stream " + std::to_string(i) + " holds \"" + describe(v) +
                      "\", not a whole number from 0 to 2^53");
            return false;
        }
        states[i] = v.get<double>();
    }
    auto s = seed_number(seed);
    if (!s) {
        log_error("Run snapshot: seed \"" + describe(seed) + "\" is not a whole number from 0 to 4294967295");
        return false;
    }
    // The default of -1 is neither 0 nor 1, so a value that does not read as a number is refused
    // below.
    const double flag = value_number(custom_seed, -1);
    if (flag != 0 && flag != 1) {
        log_error("Run snapshot: custom_seed \"" + describe(custom_seed) + "\" is not 0 or 1");
        return false;
    }
    state_ = states;
    seed_ = *s;
    custom_seed_ = flag == 1;
    return true;
}

} // namespace hvx
