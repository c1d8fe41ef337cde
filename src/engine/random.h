#pragma once
// The runtime's own random source: one fixed generator (xoshiro128**,
// seeded through splitmix32) with fixed mappings, so a seed gives the same
// sequence on every compiler and platform. No std:: distribution is used.
#include <cstdint>
#include <initializer_list>
#include <span>

namespace hvx {

class RuntimeRandom {
public:
    RuntimeRandom() { set_seed(0); }

    void set_seed(std::uint32_t seed);
    std::uint32_t get_seed() const { return seed_; }
    // Seeds from the clock and the process, as a fresh start would.
    void randomise();

    std::uint32_t next_u32();
    // Uniform in [0, 1).
    double next_unit();

    // Uniform real in [0, x) (or (x, 0] for negative x).
    double random(double x) { return next_unit() * x; }
    // Whole number from 0 to n inclusive (n rounded; negative n goes down).
    double irandom(double n);
    double random_range(double a, double b) { return a + next_unit() * (b - a); }
    // Whole number between a and b inclusive.
    double irandom_range(double a, double b);

    template <class T> T choose(std::initializer_list<T> items) {
        return items.begin()[pick_index(items.size())];
    }
    template <class T> const T& choose(std::span<const T> items) { return items[pick_index(items.size())]; }
    std::size_t pick_index(std::size_t count);

private:
    std::uint32_t seed_ = 0;
    std::uint32_t s_[4]{};
};

} // namespace hvx
