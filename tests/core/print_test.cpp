// The log ring and the error report: the last 19 lines with their colours,
// print's joining and its need of a controller, and print_error's once per
// caller.
#include "core/print.h"
#include "core/startup_harness.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Everything the debug output receives.
struct DebugOutput {
    std::vector<std::string> lines;
    int token;
    DebugOutput() {
        token = add_log_sink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    // The sink writes into this object through the captured this, so it has to be removed before
    // lines is destroyed.
    ~DebugOutput() { remove_log_sink(token); }
    bool has(const std::string& t) const { return std::find(lines.begin(), lines.end(), t) != lines.end(); }
};

// Gives the tests separate instances to pass to print_error as callers.
HVX_KIND(Reporter, Instance)
HVX_REGISTER(Reporter)

struct Booted {
    TempDir dir;
    GameWorld gw{dir.path().string()};
    // Boot may already have logged lines, so the ring is emptied to let sizes and indexes count
    // from the test's own output.
    Booted() {
        gw.start();
        gw.frame();
        gw.g().console_log.clear();
    }
    const ConsoleLog& ring() { return gw.g().console_log; }
};

TEST(Print, TheRingKeepsTheLast19LinesWithTheirColours) {
    Booted b;
    const double colours[] = {log_colour::white, log_colour::command, log_colour::grey, log_colour::yellow,
                              log_colour::red};
    for (int i = 0; i < 25; ++i) printc(b.gw.world, "line " + std::to_string(i), colours[i % 5]);
    ASSERT_EQ(b.ring().size(), 19u);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(b.ring().lines()[i], "line " + std::to_string(i + 6));
        EXPECT_EQ(b.ring().colours()[i], colours[(i + 6) % 5]);
    }
}

// Values are joined with single spaces. Numbers with a fraction get two decimals, so 12.5 becomes
// 12.50 and -0.126 becomes -0.13, while 3 stays 3. Records appear as JSON and text without quotes.
TEST(Print, PrintJoinsItsValuesAndNeedsAController) {
    DebugOutput out;
    Booted b;
    EXPECT_EQ(print(b.gw.world, 12.5, "a", 3, std::string("b c"), -0.126), "12.50 a 3 b c -0.13");
    EXPECT_EQ(print(b.gw.world), "");
    EXPECT_EQ(print(b.gw.world, Value{{"k", 1}}, Value("t"), Value(2.25)), R"({"k":1} t 2.25)");
    ASSERT_EQ(b.ring().size(), 3u);
    EXPECT_EQ(b.ring().lines()[1], "") << "no values: an empty line";
    for (double c : b.ring().colours()) EXPECT_EQ(c, log_colour::white);
    EXPECT_TRUE(out.has("12.50 a 3 b c -0.13"));

    // Before the controller exists only the debug output hears print;
    // printc always reaches the ring.
    World bare;
    game(bare);
    print(bare, "early", 1);
    EXPECT_TRUE(out.has("early 1"));
    EXPECT_TRUE(game(bare).console_log.empty());
    printc(bare, "coloured", log_colour::yellow);
    EXPECT_EQ(game(bare).console_log.size(), 1u);
    EXPECT_TRUE(out.has("coloured"));
}

// The expected counts add up as 1 for one, 2 after two, 4 after two forced reports, and 6 after
// three's forced and plain ones.
TEST(Print, AnErrorIsShownOncePerCallerUnlessForcedAndNeverLogged) {
    Booted b;
    DebugOutput out;
    Game& g = b.gw.g();
    g.load.index = 2;
    auto shown = [&] {
        return std::count(g.messages.begin(), g.messages.end(), "Exception handled:\n\nbroken");
    };
    Instance& one = *b.gw.world.create<Reporter>(0, 0);
    Instance& two = *b.gw.world.create<Reporter>(0, 0);
    print_error(one, "broken");
    EXPECT_EQ(g._KeyCont.press_paus[2], 1) << "the local player's pause";
    EXPECT_TRUE(out.has("broken"));
    // Cleared by hand, so that a repeated report raising the pause again would be seen.
    g._KeyCont.press_paus[2] = 0;
    print_error(one, "broken");
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(g._KeyCont.press_paus[2], 0);
    print_error(two, "broken");
    EXPECT_EQ(shown(), 2) << "each caller reports once";
    print_error(one, "broken", true);
    print_error(one, "broken", true);
    EXPECT_EQ(shown(), 4);
    // The text reached the debug output, but error reports add nothing to the console ring.
    EXPECT_TRUE(b.ring().empty());
    // A forced report does not mark its caller.
    Instance& three = *b.gw.world.create<Reporter>(0, 0);
    print_error(three, "broken", true);
    print_error(three, "broken");
    EXPECT_EQ(shown(), 6);
    // The host was shown the same six messages, so a suppressed repeat does not reach it either.
    EXPECT_EQ(b.gw.host.shown.size(), 6u);
}

} // namespace
} // namespace hvx::test
