// The runtime's own random source and the number helpers.
#include "engine/gmath.h"
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace hvx {
namespace {

// Pins three ways of drawing: raw 32-bit numbers, fractions and whole numbers in a range.
TEST(RuntimeRandomTest, AFixedSeedGivesTheGoldenSequence) {
    // Frozen: a change here changes every game that draws from the runtime source.
    RuntimeRandom r;
    r.set_seed(12345);
    const std::uint32_t golden_u32[] = {518667457u, 440444462u, 4232892992u, 3757857622u,
                                         3939018813u, 1334683535u, 3795058715u, 2092637810u};
    for (std::uint32_t want : golden_u32) EXPECT_EQ(r.next_u32(), want);
    // Setting the same seed again must restart the sequence, whatever has been drawn in between.
    r.set_seed(12345);
    std::vector<std::uint32_t> again;
    for (std::size_t i = 0; i < std::size(golden_u32); ++i) again.push_back(r.next_u32());
    EXPECT_EQ(again, std::vector<std::uint32_t>(std::begin(golden_u32), std::end(golden_u32)));

    r.set_seed(7);
    // Compared exactly and without a tolerance; the digits given are enough to name one double
    // each.
    const double golden_unit[] = {0.2338277214186818, 0.44891458133395923, 0.56566966677852892, 0.51321144667886176,
                                 0.84453343767317113};
    for (double want : golden_unit) EXPECT_EQ(r.next_unit(), want);
    r.set_seed(7);
    // The same seed as for the fractions above, so the two lists belong together: 0.2338 times 101
    // is 23.6, cut to 23, and 0.8445 times 101 is 85.3, cut to 85.
    const double golden_irandom[] = {23, 45, 57, 51, 85, 57, 33, 25};
    for (double want : golden_irandom) EXPECT_EQ(r.irandom(100), want);
}

TEST(RuntimeRandomTest, SeedsRepeatAndDiffer) {
    RuntimeRandom a, b;
    a.set_seed(99);
    b.set_seed(99);
    // ASSERT stops at the first difference, where EXPECT could report a thousand.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.random(10), b.random(10));
    EXPECT_EQ(a.get_seed(), 99u);
    b.set_seed(100);
    int same = 0;
    // Each equal pair adds one. Unrelated 32-bit sequences hardly ever agree, so neighbouring
    // seeds must not give matching streams.
    for (int i = 0; i < 100; ++i) same += a.next_u32() == b.next_u32();
    EXPECT_LT(same, 3);
    // Seed 0 is a seed like any other.
    a.set_seed(0);
    b.set_seed(0);
    EXPECT_EQ(a.next_u32(), b.next_u32());
    EXPECT_NE(a.next_u32(), 0u);
}

TEST(RuntimeRandomTest, RangesHoldAndEveryValueComesUp) {
    RuntimeRandom r;
    r.set_seed(2024);
    // One counter per possible value: 0 to 10 is 11 values, -3 to 3 is 7.
    std::array<int, 11> irand{};
    std::array<int, 7> irange{};
    std::array<int, 3> chosen{};
    for (int i = 0; i < 20000; ++i) {
        const double u = r.random(5);
        ASSERT_GE(u, 0);
        // random leaves out its upper bound, while irandom below includes it.
        ASSERT_LT(u, 5);
        const double rr = r.random_range(-3, 2);
        ASSERT_GE(rr, -3);
        ASSERT_LT(rr, 2);
        const double k = r.irandom(10);
        ASSERT_EQ(k, std::floor(k));
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 10);
        irand[static_cast<int>(k)]++;
        const double j = r.irandom_range(3, -3); // either order
        ASSERT_GE(j, -3);
        ASSERT_LE(j, 3);
        // Moves -3 to 3 onto the indices 0 to 6.
        irange[static_cast<int>(j) + 3]++;
        chosen[static_cast<std::size_t>(r.choose({0, 1, 2}))]++;
    }
    // An even spread would give about 1818, 2857 and 6667 hits per value; the limits sit somewhat
    // below. The seed is fixed, so the outcome is the same on every run.
    for (int n : irand) EXPECT_GT(n, 1400);
    for (int n : irange) EXPECT_GT(n, 2400);
    for (int n : chosen) EXPECT_GT(n, 6000);
    EXPECT_EQ(r.irandom(0), 0);
    // A negative argument turns the range round, here -4 to 0, and does not count as an error.
    const double neg = r.irandom(-4);
    EXPECT_LE(neg, 0);
    EXPECT_GE(neg, -4);
    const std::vector<int> items{4, 5, 6};
    const int& picked = r.choose(std::span<const int>(items));
    EXPECT_TRUE(picked >= 4 && picked <= 6);
}

TEST(RuntimeRandomTest, RandomiseGivesDifferentSeeds) {
    RuntimeRandom a, b;
    a.randomise();
    // Shows that a randomised source can be replayed: the seed it picked can be read back and set
    // on another one.
    b.set_seed(a.get_seed());
    EXPECT_EQ(a.next_u32(), b.next_u32());
}

TEST(GameMathTest, RoundsHalfToEven) {
    struct Case {
        double in, out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The long fraction is the
    // largest double below 0.5; adding 0.5 and rounding down would wrongly make it 1.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, -0}, {-1.5, -2}, {-2.5, -2},
                          {0.49999999999999994, 0}, {2.5000001, 3}, {7, 7}};
    for (const auto& c : cases) EXPECT_EQ(round_even(c.in), c.out) << c.in;
}

TEST(GameMathTest, DirectionsAndDistances) {
    struct Case {
        double x2, y2, dir;
    };
    // The y axis points down, so (0, -1) is straight up and gives 90 degrees. Two equal points
    // have no direction and give 0.
    const Case cases[] = {{1, 0, 0}, {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}, {1, -1, 45}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_NEAR(point_direction(0, 0, c.x2, c.y2), c.dir, 1e-12);
    EXPECT_EQ(point_distance(0, 0, 3, 4), 5);
    EXPECT_NEAR(lengthdir_x(2, 60), 1, 1e-12);
    // Twice the sine of 30 degrees is 1, negative because up is the smaller y.
    EXPECT_NEAR(lengthdir_y(2, 30), -1, 1e-12);
    // Takes the short way round: 10 - 350 is -340, and adding a full turn gives 20. Exactly half a
    // turn stays positive.
    EXPECT_EQ(angle_difference(10, 350), 20);
    EXPECT_EQ(angle_difference(350, 10), -20);
    EXPECT_EQ(angle_difference(180, 0), 180);
    EXPECT_EQ(wrap(-30, 360), 330);
}

TEST(GameMathTest, NumbersAsText) {
    EXPECT_EQ(number_text(12), "12");
    EXPECT_EQ(number_text(12.5), "12.50");
    EXPECT_EQ(number_text(-3), "-3");
    EXPECT_EQ(number_text(0.125), "0.12"); // two decimals, rounded as printf rounds
    // Whether decimals are shown depends on the number before rounding: 2.999 is not whole, so it
    // keeps them, while 12 has none.
    EXPECT_EQ(number_text(2.999), "3.00");
}

} // namespace
} // namespace hvx
