// The run-mode choice after PLAY: which modes it offers, when it is skipped,
// and what each press sets before the campfire is built.
#include "core/save.h"
#include "frontend/back_button.h"
#include "frontend/char_select.h"
#include "frontend/daily_list.h"
#include "frontend/menu_fixture.h"
#include "frontend/menu_gen.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/run_globals.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// Drives the step between PLAY and the campfire: a MenuWorld is built from a save and a connection
// state, PLAY is clicked, and the resulting buttons or campfire objects are inspected. The save
// text made here decides whether hard mode is unlocked and whether the tutorial is still due; the
// connection is passed to MenuWorld separately. A press first resets the run flags, then sets
// those of its mode, and only then may the campfire be built, which shows as a MenuGen. Buttons
// ignore early presses, so land() comes before a click on one.
std::string save_with(bool hard, bool tutorial) {
    return std::string("{\"game_tutorial\":") + (tutorial ? "1" : "0") +
           ",\"etc_hard\":" + (hard ? "1" : "0") + "}";
}

// Keeps the order in which the world visits the buttons, because the callers compare it with the
// order of offered_run_modes and not just the set of modes.
std::vector<RunMode> shown_modes(World& w) {
    std::vector<RunMode> out;
    w.with<PlayButton>([&](PlayButton& b) { out.push_back(b.mode()); });
    return out;
}

} // namespace

TEST(RunModes, OfferedOverConnectionHardModeAndTutorial) {
    using M = RunMode;
    struct Case {
        bool online, hard, tutorial;
        std::vector<RunMode> modes;
    };
    // A pending tutorial overrides everything else and leaves the normal mode alone. Otherwise a
    // connection adds daily and weekly together, and hard mode comes last when unlocked.
    const Case cases[] = {
        {false, false, false, {M::normal}},
        {false, true, false, {M::normal, M::hard}},
        {true, false, false, {M::normal, M::daily, M::weekly}},
        {true, true, false, {M::normal, M::daily, M::weekly, M::hard}},
        {true, true, true, {M::normal}},
        {false, true, true, {M::normal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "online " << c.online << " hard " << c.hard << " tutorial " << c.tutorial);
        MenuWorld m(save_with(c.hard, c.tutorial), c.online);
        EXPECT_EQ(offered_run_modes(m.w()), c.modes);
        m.land();
        m.click(*m.menu_button(MainMenuChoice::play));
        EXPECT_FALSE(m.w().exists<MainMenuButton>());
        EXPECT_TRUE(m.w().exists<BackButton>());
        EXPECT_EQ(m.gw.g().is_server, 1);
        // With a single mode PLAY goes straight to the campfire, so the normal run's flags and the
        // first player's entry must already be in place without any mode button having been
        // pressed.
        if (c.modes.size() == 1) {
            EXPECT_TRUE(shown_modes(m.w()).empty()) << "one mode is no choice";
            EXPECT_TRUE(m.w().exists<MenuGen>());
            EXPECT_TRUE(m.w().exists<Menu>());
            EXPECT_EQ(m.uc().daily_run, 0);
            EXPECT_EQ(m.uc().playerinstances["0"]["race"], 0);
        } else {
            EXPECT_EQ(shown_modes(m.w()), c.modes);
            // Stacked 24 px apart around the centre; each drops from higher up.
            const double top = m.w().view_h / 2 - (c.modes.size() == 2 ? 24 : 48);
            double y = top, hover = 0;
            m.w().with<PlayButton>([&](PlayButton& b) {
                EXPECT_EQ(b.y - m.w().view_y, y);
                // Starting from 0, this demands a positive hover on the first button and a larger
                // one on each button after it.
                EXPECT_GT(b.hover, hover);
                y += 24;
                hover = b.hover;
            });
        }
    }
}

TEST(RunModes, OfflinesAndUnarrivedSeedsLeaveDailyAndWeeklyGrey) {
    // The connection is there, so the buttons are offered; they stay grey because offering a mode
    // and having its seed are separate conditions.
    MenuWorld m(save_with(false, false), true);
    m.land();
    m.click(*m.menu_button(MainMenuChoice::play));
    ASSERT_NE(m.play_button(RunMode::daily), nullptr);
    EXPECT_EQ(m.play_button(RunMode::daily)->available, 0) << "no daily seed has arrived";
    EXPECT_EQ(m.play_button(RunMode::weekly)->available, 0);
    EXPECT_EQ(m.play_button(RunMode::normal)->available, 1);
}

TEST(RunModes, PressesInTheFirstSevenFramesAreIgnored) {
    MenuWorld m;
    m.land();
    m.click(*m.menu_button(MainMenuChoice::play));
    PlayButton* normal = m.play_button(RunMode::normal);
    ASSERT_NE(normal, nullptr);
    int frames = 0;
    while (normal->wait > 0 && frames < 20) {
        // Clearing hover leaves wait as the one thing that can refuse the press. The limit of 20
        // frames ends the loop if wait never runs out.
        normal->hover = 0;
        normal->leftReleased();
        ASSERT_FALSE(m.w().exists<MenuGen>()) << "frame " << frames;
        m.gw.frame();
        ++frames;
    }
    EXPECT_EQ(frames + 1, 7) << "the frame the button was made in counts too";
    normal->leftReleased();
    EXPECT_TRUE(m.w().exists<MenuGen>());
}

TEST(RunModes, HardSetsHardModeBeforeTheRunStateIsMade) {
    MenuWorld m;
    m.land();
    m.click(*m.menu_button(MainMenuChoice::play));
    // The mode buttons are new objects that drop in and wait on their own, so they need a second
    // landing before they accept a click.
    m.land();
    m.click(*m.play_button(RunMode::hard));
    ASSERT_TRUE(m.w().exists<Menu>());
    // The order matters: GameCont takes its starting loops from hardmode when it is created, so a
    // flag set later would leave loops at 0 in a hard run.
    EXPECT_EQ(run_globals(m.w()).hardmode, 1);
    const GameCont* gc = game_cont(m.w());
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->loops, 1) << "the run state read the flag at its creation";
    EXPECT_FALSE(m.w().exists<PlayButton>());
    EXPECT_FALSE(m.w().exists<SpiralCont>());
    EXPECT_TRUE(m.w().exists<BackButton>()) << "it serves the character select";
}

TEST(RunModes, DailyAndWeeklyPresses) {
    MenuWorld m(save_with(false, false), true);
    m.land();
    m.click(*m.menu_button(MainMenuChoice::play));
    m.land();
    PlayButton* daily = m.play_button(RunMode::daily);
    PlayButton* weekly = m.play_button(RunMode::weekly);
    daily->available = weekly->available = 1; // as when the seeds have arrived

    // Weekly data without a seed: the button turns grey, nothing more.
    m.uc().weekly_data = Value{{"week", 3}};
    // Weekly is pressed first because it leaves the buttons standing. The daily press further down
    // removes them, after which neither pointer may be used.
    weekly->leftReleased();
    EXPECT_EQ(weekly->available, 0);
    EXPECT_EQ(m.uc().daily_run, 0) << "the reset ran and nothing set it again";
    EXPECT_FALSE(m.w().exists<MenuGen>());

    // Today's daily already played: the run history instead of the campfire.
    m.uc().daily_seed = 777;
    save_set_val(m.w(), "etc", "seed", "777");
    daily->leftReleased();
    EXPECT_TRUE(m.w().exists<DailyList>());
    EXPECT_FALSE(m.w().exists<PlayButton>());
    EXPECT_FALSE(m.w().exists<MenuGen>());
}

TEST(RunModes, APressThatMeetsNoConnectionOnlyResets) {
    MenuWorld m(save_with(false, false), true);
    m.land();
    m.click(*m.menu_button(MainMenuChoice::play));
    m.land();
    // Set beforehand so that the 0 below can only come from the reset. The connection is cut after
    // the buttons were made, so the press itself has to notice it.
    m.uc().weekly_run = 1;
    m.gw.host.online = false;
    PlayButton* daily = m.play_button(RunMode::daily);
    daily->available = 1;
    daily->leftReleased();
    EXPECT_TRUE(m.gw.has_message(kNoConnectionMessage));
    EXPECT_EQ(m.uc().weekly_run, 0);
    EXPECT_FALSE(m.w().exists<MenuGen>());
    m.gw.frame();
    EXPECT_EQ(daily->available, 0) << "with the connection gone the button greys for good";
}
