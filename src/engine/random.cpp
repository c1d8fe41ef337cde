/*
 * Turns a 32-bit seed into four words of state and draws numbers from them. The whole-number
 * mappings go through next_unit, which takes two raw draws, so adding or skipping a call shifts
 * the rest of the sequence.
 */
#include "engine/random.h"

#include "engine/gmath.h"

#include <chrono>
#include <cmath>
#include <unistd.h>

namespace hvx {
namespace {
std::uint32_t splitmix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
// k must be 1 to 31, since shifting by 32 is undefined.
std::uint32_t rotl(std::uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }
} // namespace

void RuntimeRandom::set_seed(std::uint32_t seed) {
    seed_ = seed;
    std::uint32_t x = seed;
    for (auto& s : s_) s = splitmix32(x);
    // An all-zero state would produce zeros forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void RuntimeRandom::randomise() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    set_seed(static_cast<std::uint32_t>(now ^ (wall >> 7) ^ (static_cast<long long>(getpid()) << 16)));
}

std::uint32_t RuntimeRandom::next_u32() {
    std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

double RuntimeRandom::next_unit() {
    // 53 bits from two draws, exactly representable.
    std::uint64_t hi = next_u32() >> 5, lo = next_u32() >> 6;
    // 27 high bits and 26 low bits make 53; the largest value is (2^53 - 1) / 2^53, still below 1.
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

// The + 1 makes the end reachable: for n = 3, a unit of 0.9 gives floor(3.6) = 3, and n = -3 gives
// -3. A zero range returns without drawing.
double RuntimeRandom::irandom(double n) {
    double m = round_even(n);
    if (m == 0) return 0;
    double r = std::floor(next_unit() * (std::fabs(m) + 1));
    return m < 0 ? -r : r;
}

double RuntimeRandom::irandom_range(double a, double b) {
    double lo = round_even(std::fmin(a, b)), hi = round_even(std::fmax(a, b));
    return lo + std::floor(next_unit() * (hi - lo + 1));
}

// Returns 0 for a count of 0 too, so a caller that indexes with it needs at least one item.
std::size_t RuntimeRandom::pick_index(std::size_t count) {
    if (count <= 1) return 0;
    auto i = static_cast<std::size_t>(next_unit() * static_cast<double>(count));
    return i < count ? i : count - 1;
}

} // namespace hvx
