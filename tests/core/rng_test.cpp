/*
 * Pins down the random streams of a run: their exact number sequence, how they are seeded, how a
 * level resets them, and how they are saved and restored. A run seed comes from one of several
 * sources or from delivery, sets the streams, and each draw then advances just the stream it
 * names. rng_reset derives new stream states from the run seed and the level, so earlier draws do
 * not matter, except on stream 5. Expected values are compared exactly, because a different
 * rounding would change the levels that a seed produces.
 */
#include "core/rng.h"

#include "core/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace hvx {
namespace {

// Run seed and every stream set to the seed.
RngStreams seeded(double seed) {
    // Uses the delivered-seed path, which sets the run seed and the streams without needing a
    // runtime source.
    RngStreams r;
    r.rng_set_delivered_seed(Value(seed));
    return r;
}

// The runtime source is passed by reference because rng_init seeds it as well, and some tests look
// at it afterwards.
RngStreams init_with(const RngSeedSources& src, RuntimeRandom& runtime) {
    RngStreams r;
    r.rng_init(src, runtime);
    return r;
}

// Sources with a fixed fresh seed, changed by f.
template <class F> RngSeedSources sources(std::uint32_t launch_seed, F f) {
    // launch_seed is the seed used when no other source gives a good one, so a test can recognise
    // the fallback by its number.
    RngSeedSources s;
    s.launch_seed = launch_seed;
    f(s);
    return s;
}

// A state whose next step lands exactly on 0 (found by search).
constexpr double kStateBeforeZero = 2159254573.0;

TEST(RngStreams, SeedOneSequenceOnEveryStream) {
    // Exact integer arithmetic would give 944465040 second; a fused
    // multiply-add would give 407025527 sixth.
    const double expected[] = {1103527590, 944465065, 1365838395, 961477775, 983707788, 407025399};
    // The streams do not share state: each starts from the same seed and must give the same six
    // numbers.
    for (int s = 0; s < kRngStreamCount; ++s) {
        RngStreams r = seeded(1);
        for (double e : expected) ASSERT_EQ(r.rng_next_int(RngStream(s)), e) << "stream " << s;
    }
}

// The first float is about 0.51387. Spread 10 is then (2 * 0.51387 - 1) * 10, about 0.2774, and
// rnd 1..7 is 1 + 6 * 0.51387, about 4.0832.
TEST(RngStreams, SeedOneFirstDrawOfEachKind) {
    struct Case {
        const char* what;
        double (*draw)(RngStreams&);
        double expected;
    };
    const Case cases[] = {
        {"next_float", [](RngStreams& r) { return r.rng_next_float(RngStream::Layout); }, 0.5138700786175859},
        {"random 10", [](RngStreams& r) { return r.rng_random(RngStream::Layout, 10); }, 4},
        {"random 0", [](RngStreams& r) { return r.rng_random(RngStream::Layout, 0); }, 0},
        {"spread 10", [](RngStreams& r) { return r.rng_spread(RngStream::Layout, 10); }, 0.27740157235171914},
        {"rnd 1..7", [](RngStreams& r) { return r.rng_rnd(RngStream::Layout, 1, 7); }, 4.083220471705515},
        {"choose a b c", [](RngStreams& r) { return r.rng_choose(RngStream::Layout, 10.0, 20.0, 30.0); }, 20},
    };
    for (const auto& c : cases) {
        RngStreams r = seeded(1);
        EXPECT_EQ(c.draw(r), c.expected) << c.what;
        // One draw takes one step whatever its kind, even random 0 with its fixed result. An extra
        // or a skipped step would shift later draws on that stream.
        EXPECT_EQ(r.state(RngStream::Layout), 1103527590) << c.what << " advances the stream once";
    }
}

TEST(RngStreams, NextFloatIncludesZero) {
    RngStreams r;
    r.set_state(RngStream::Props, kStateBeforeZero);
    EXPECT_EQ(r.rng_next_float(RngStream::Props), 0);
}

// The result is certain with a single value, but the draw still has to be spent. The reference
// stream takes five plain steps and must end in the same state.
TEST(RngStreams, ChooseWithOneValueStillAdvances) {
    RngStreams r = seeded(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.rng_choose(RngStream::Chests, std::string("only")), "only");
    RngStreams ref = seeded(1);
    for (int i = 0; i < 5; ++i) ref.rng_next_int(RngStream::Chests);
    EXPECT_EQ(r.state(RngStream::Chests), ref.state(RngStream::Chests));
}

// The result is like rounding a float scaled to 0..3: 0 gets the stretch up to 0.5 and 1 the one
// from 0.5 to 1.5, so the ends are half as likely.
TEST(RngStreams, ChooseWeightsEndsHalf) {
    RngStreams r = seeded(12345);
    int counts[4] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[r.rng_choose_index(RngStream::Weapons, 4)];
    // Inner values 1/3 each, the ends 1/6 each.
    EXPECT_NEAR(counts[0] / double(n), 1.0 / 6, 0.01);
    EXPECT_NEAR(counts[1] / double(n), 1.0 / 3, 0.01);
    EXPECT_NEAR(counts[2] / double(n), 1.0 / 3, 0.01);
    EXPECT_NEAR(counts[3] / double(n), 1.0 / 6, 0.01);
}

// When the state lands on 0, rng_random returns n itself, here 7, one past the usual 0..6. An
// array index needs the other form, which gives 6, and 0 for a count of 0. The state is set again
// before each draw because drawing moves it on.
TEST(RngStreams, RandomReturnsNOnZeroStateAndTheIndexFormClamps) {
    RngStreams r;
    r.set_state(RngStream::Drops, kStateBeforeZero);
    EXPECT_EQ(r.rng_random(RngStream::Drops, 7), 7);
    r.set_state(RngStream::Drops, kStateBeforeZero);
    EXPECT_EQ(r.rng_random_index(RngStream::Drops, 7), 6u);
    r.set_state(RngStream::Drops, kStateBeforeZero);
    EXPECT_EQ(r.rng_random_index(RngStream::Drops, 0), 0u);

    RngStreams s = seeded(1);
    EXPECT_EQ(s.rng_random_index(RngStream::Drops, 10), 4u);
}

TEST(RngStreams, RandomStaysInRange) {
    // The seed is fixed, so the 20000 draws are the same in each run and do not meet the state of
    // 0 that would return 5.
    RngStreams r = seeded(987654321);
    for (int i = 0; i < 20000; ++i) {
        double v = r.rng_random(RngStream::Enemies, 5);
        ASSERT_TRUE(v >= 0 && v <= 4 && v == std::trunc(v)) << v;
    }
}

// Before the reset one run has made 37 draws on Enemies and the other a single one on Layout. The
// reset must wipe out that difference, or the same seed would give different levels.
TEST(RngStreams, SameLevelFromTheSameRunSeedAgrees) {
    RuntimeRandom rt1, rt2;
    RngSeedSources src;
    src.seed_file = "424242";
    RngStreams a = init_with(src, rt1), b = init_with(src, rt2);
    // Different histories before the level.
    for (int i = 0; i < 37; ++i) a.rng_next_int(RngStream::Enemies);
    b.rng_random(RngStream::Layout, 3);
    a.rng_reset(3, 2, 1);
    b.rng_reset(3, 2, 1);
    for (int s = 0; s < kRngStreamCount; ++s) {
        // Stream 5 keeps its state through a reset, so this rule does not cover it.
        if (s == 5) continue;
        for (int i = 0; i < 4; ++i) ASSERT_EQ(a.rng_next_int(RngStream(s)), b.rng_next_int(RngStream(s))) << s;
    }
}

TEST(RngStreams, ResetRules) {
    RngStreams r = seeded(1000);
    // Moves stream 5 off the seed first, so that a reset touching it could be noticed.
    r.rng_next_int(RngStream::Unused5);
    const double five = r.state(RngStream::Unused5);

    r.rng_reset(1, 2, 0); // level 1-2
    const auto one_two = r.states();
    r.rng_reset(2, 1, 0); // level 2-1: same sum, same states
    EXPECT_EQ(r.states(), one_two);
    // The state is the run seed plus the three arguments: 1000 + 2 + 1 + 0 = 1003. Levels 1-2 and
    // 2-1 therefore share their states.
    EXPECT_EQ(r.state(RngStream::Layout), 1003);
    EXPECT_EQ(r.state(RngStream::Unused5), five) << "stream 5 is never reset";

    r.rng_reset(106, 2, 1);
    EXPECT_EQ(r.state(RngStream::Layout), 26) << "headquarters layout ignores the seed";
    // Other streams still follow the seed here: 1000 + 106 + 2 + 1 = 1109.
    EXPECT_EQ(r.state(RngStream::Enemies), 1109);

    RngStreams other = seeded(55);
    other.rng_reset(106, 2, 1);
    EXPECT_EQ(other.state(RngStream::Layout), 26);
    // Computed from the run seed, not from the current states: 1000 + 5 + 3 + 2 = 1010.
    EXPECT_EQ(r.level_state(5, 3, 2), 1010);
}

// The cases fix which source wins: co-op over seed.txt and console, daily over seed.txt, and
// seed.txt over console. Just seed.txt and the console mark the seed as custom. A number at the
// start of seed.txt is enough, as the 42 with words behind it shows.
TEST(RngStreams, InitChoosesTheSeedSource) {
    Value weekly = Value::object();
    weekly["seed"] = 31337;
    struct Case {
        const char* what;
        RngSeedSources src;
        double seed;
        bool custom;
    };
    auto make = [](auto f) { return sources(99, f); };
    const Case cases[] = {
        {"fresh", make([](RngSeedSources&) {}), 99, false},
        {"seed.txt", make([](RngSeedSources& s) { s.seed_file = "12345\n"; }), 12345, true},
        {"seed.txt number at start", make([](RngSeedSources& s) { s.seed_file = "  42 is the seed"; }), 42, true},
        {"seed.txt top", make([](RngSeedSources& s) { s.seed_file = "4294967295"; }), 4294967295.0, true},
        {"seed.txt zero", make([](RngSeedSources& s) { s.seed_file = "0.000"; }), 0, true},
        {"console text", make([](RngSeedSources& s) { s.console_seed = Value("777"); }), 777, true},
        {"console number", make([](RngSeedSources& s) { s.console_seed = Value(778); }), 778, true},
        {"seed.txt before console", make([](RngSeedSources& s) {
             s.seed_file = "5";
             s.console_seed = Value(6);
         }),
         5, true},
        {"daily", make([](RngSeedSources& s) {
             s.daily_run = true;
             s.daily_seed = 20261227;
             s.seed_file = "5";
         }),
         20261227, false},
        {"weekly", make([&](RngSeedSources& s) {
             // A weekly run sets both flags, and its own data then wins over the daily seed of 1.
             s.daily_run = s.weekly_run = true;
             s.daily_seed = 1;
             s.weekly_data = weekly;
         }),
         31337, false},
        {"weekly without seed", make([](RngSeedSources& s) {
             // Weekly data without a seed member gives 0 with no error, not the launch seed of 99.
             s.daily_run = s.weekly_run = true;
             s.weekly_data = Value::object();
         }),
         0, false},
        {"co-op keeps its seed", make([](RngSeedSources& s) {
             s.coop_seed = Value(8888);
             s.seed_file = "5";
             s.console_seed = Value(6);
         }),
         8888, false},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        RuntimeRandom rt;
        RngStreams r = init_with(c.src, rt);
        EXPECT_EQ(r.seed(), c.seed) << c.what;
        EXPECT_EQ(r.custom_seed(), c.custom) << c.what;
        for (double s : r.states()) EXPECT_EQ(s, c.seed) << c.what;
        // A second source is seeded with the expected number; equal first outputs show that
        // rng_init seeded rt with it.
        RuntimeRandom ref;
        ref.set_seed(static_cast<std::uint32_t>(c.seed));
        EXPECT_EQ(rt.next_u32(), ref.next_u32()) << c.what << ": the runtime source is seeded with the seed";
        EXPECT_TRUE(log.errors.empty()) << c.what;
    }
}

// A rejected seed costs one logged error, falls back to the launch seed 4321 and is not marked
// custom. The highest good seed is 4294967295, so 4294967296 is already refused. Fractions are
// refused, not rounded, and an empty seed.txt is an error where an absent one is not.
TEST(RngStreams, BadSeedsAreLoggedAndReplaced) {
    // Being static, it can be used in the lambda below without a capture.
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        RngSeedSources src;
    };
    auto make = [](auto f) { return sources(4321, f); };
    const Case cases[] = {
        {"seed.txt negative", make([](RngSeedSources& s) { s.seed_file = "-5"; })},
        {"seed.txt fraction", make([](RngSeedSources& s) { s.seed_file = "1.5"; })},
        {"seed.txt words", make([](RngSeedSources& s) { s.seed_file = "hello"; })},
        {"seed.txt empty", make([](RngSeedSources& s) { s.seed_file = ""; })},
        {"seed.txt too big", make([](RngSeedSources& s) { s.seed_file = "4294967296"; })},
        {"seed.txt huge", make([](RngSeedSources& s) { s.seed_file = std::string(400, '9'); })},
        {"seed.txt escapes", make([](RngSeedSources& s) { s.seed_file = "\x1b]0;owned\x07\x1b[2J\nx"; })},
        {"console text", make([](RngSeedSources& s) { s.console_seed = Value("abc"); })},
        {"console negative", make([](RngSeedSources& s) { s.console_seed = Value(-1); })},
        {"console huge", make([](RngSeedSources& s) { s.console_seed = Value(1e20); })},
        {"console not a number", make([](RngSeedSources& s) { s.console_seed = Value(nan); })},
        {"console boolean", make([](RngSeedSources& s) { s.console_seed = Value(true); })},
        {"daily missing", make([](RngSeedSources& s) { s.daily_run = true; })},
        {"daily fraction", make([](RngSeedSources& s) {
             s.daily_run = true;
             s.daily_seed = 2.5;
         })},
        {"weekly text", make([](RngSeedSources& s) {
             s.daily_run = s.weekly_run = true;
             s.weekly_data = Value::object();
             s.weekly_data["seed"] = "soon";
         })},
        {"co-op negative", make([](RngSeedSources& s) { s.coop_seed = Value(-3); })},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        RuntimeRandom rt;
        RngStreams r = init_with(c.src, rt);
        EXPECT_EQ(r.seed(), 4321) << c.what;
        EXPECT_FALSE(r.custom_seed()) << c.what;
        EXPECT_EQ(log.errors.size(), 1u) << c.what;
        // The size check above does not stop the test, so indexing needs its own guard.
        if (!log.errors.empty()) {
            EXPECT_LT(log.errors[0].size(), 200u) << c.what << ": long input is cut short";
            // unsigned char matters: where char is signed, bytes from 0x80 up would be negative
            // and wrongly count as below 0x20.
            for (unsigned char ch : log.errors[0])
                EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << c.what << ": a control byte reached the log";
        }
    }
}

TEST(RngStreams, FreshSeedsAreWholeAndInRange) {
    test::LogCapture log;
    RngSeedSources src;
    // A bad seed file forces the fallback while launch_seed keeps its default, so the test checks
    // the range of the seed and not a set number.
    src.seed_file = "-1";
    RuntimeRandom rt;
    RngStreams r = init_with(src, rt);
    EXPECT_TRUE(r.seed() >= 0 && r.seed() <= 4294967295.0 && r.seed() == std::trunc(r.seed()));
    EXPECT_EQ(r.seed(), rt.get_seed());
}

TEST(RngStreams, DeliveredSeed) {
    test::LogCapture log;
    RngStreams r = seeded(3);
    EXPECT_TRUE(r.rng_set_delivered_seed(Value(65536)));
    EXPECT_EQ(r.seed(), 65536);
    for (double s : r.states()) EXPECT_EQ(s, 65536);
    // A refused delivery returns false, logs one error and leaves the earlier seed of 65536 in
    // force.
    EXPECT_FALSE(r.rng_set_delivered_seed(Value("junk")));
    EXPECT_FALSE(r.rng_set_delivered_seed(Value(0.25)));
    EXPECT_EQ(r.seed(), 65536);
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(RngStreams, SnapshotRoundTrip) {
    RuntimeRandom rt;
    RngSeedSources src;
    src.console_seed = Value(2024);
    RngStreams a = init_with(src, rt);
    a.rng_reset(3, 1, 2);
    // Stream s takes s + 1 steps, so the streams are at different points and a mix-up in the saved
    // order would show.
    for (int s = 0; s < kRngStreamCount; ++s)
        for (int i = 0; i <= s; ++i) a.rng_next_int(RngStream(s));

    // Through the text form, as the snapshot file holds it.
    Value globals = Value::object();
    globals["rng_state"] = a.rng_state_value();
    globals["seed"] = a.seed();
    // The flag is stored as 0 or 1, since restore refuses other numbers such as 2.
    globals["custom_seed"] = a.custom_seed() ? 1 : 0;
    auto back = value_parse(value_dump(globals));
    ASSERT_TRUE(back);

    RngStreams b;
    ASSERT_TRUE(b.restore((*back)["rng_state"], (*back)["seed"], (*back)["custom_seed"]));
    EXPECT_EQ(b.states(), a.states());
    EXPECT_EQ(b.seed(), 2024);
    EXPECT_TRUE(b.custom_seed());
    // Equal states could still hide a difference in use, so the next draw of both copies is
    // compared too.
    for (int s = 0; s < kRngStreamCount; ++s) EXPECT_EQ(b.rng_next_int(RngStream(s)), a.rng_next_int(RngStream(s)));
}

TEST(RngStreams, BadSnapshotIsRefusedWhole) {
    const Value good_states = seeded(7).rng_state_value();
    // Copies the good states and spoils one entry, so each case differs from a valid snapshot in a
    // single place.
    auto with = [&](int i, Value v) {
        Value s = good_states;
        s[i] = std::move(v);
        return s;
    };
    Value short_states = good_states;
    // Removes the last entry, at index 12, which leaves twelve states where restore expects
    // thirteen.
    short_states.erase(12);
    struct Case {
        const char* what;
        Value states, seed, custom;
    };
    const Case cases[] = {
        {"not an array", Value::object(), 7, 0},
        {"twelve states", short_states, 7, 0},
        {"negative state", with(3, -1), 7, 0},
        {"fractional state", with(4, 1.5), 7, 0},
        {"text state", with(0, "1"), 7, 0},
        {"huge state", with(12, 1e300), 7, 0},
        {"negative seed", good_states, -7, 0},
        {"missing seed", good_states, Value(), 0},
        {"custom flag 2", good_states, 7, 2},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        RngStreams r = seeded(99);
        EXPECT_FALSE(r.restore(c.states, c.seed, c.custom)) << c.what;
        // A half-applied snapshot would mix two runs, so after a refusal the states must still be
        // those of seed 99, even when the bad entry is the last one.
        EXPECT_EQ(r.states(), seeded(99).states()) << c.what;
        EXPECT_EQ(log.errors.size(), 1u) << c.what;
    }
}

} // namespace
} // namespace hvx
