// A new player's first runs in a whole game: from the splash cards through
// the title and the campfire into the tutorial, out through its portal and
// into a normal first level; and a first death that unlocks MELTING.
#include "core/save.h"
#include "enemies/enemy.h"
#include "engine/input.h"
#include "frontend/char_select.h"
#include "frontend/menu_fixture.h"
#include "frontend/tutorial.h"
#include "frontend/unlock_screen.h"
#include "frontend/unlocks.h"
#include "flow/tolvanek.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "support/drawn_game.h"
#include "support/run_start.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

const std::string kScript = std::string(HVX_TEST_FIXTURES) + "/../scenario/inputs/title-to-run.txt";

// Plays the shipped title-to-run script from the next frame on, as the
// program applies it: each event before the frame it is stamped with.
void play_title_to_run(GameWorld& gw) {
    std::string error;
    const auto script = parse_input_script(read_file(kScript), &error);
    ASSERT_TRUE(script) << error;
    std::size_t next = 0;
    for (long f = 0; f <= script->back().frame + 2; ++f) {
        gw.world.input.begin_frame();
        while (next < script->size() && (*script)[next].frame <= f) apply_script_event(gw.world.input, (*script)[next++]);
        gw.world.step_frame();
    }
}

Value saved(const TempDir& dir) {
    auto v = value_parse(read_file(dir.file("Halvorax.sav")));
    return v ? *v : Value();
}

TEST(FirstRuns, AFreshSavePlaysTheTutorialFirstAndANormalRunAfterIt) {
    DrawnGame g("", 3);
    World& w = g.w();
    play_title_to_run(g.gw);
    ASSERT_TRUE(w.exists<Menu>()) << "with the tutorial pending PLAY goes straight to the campfire";
    EXPECT_EQ(g.uc().playerinstances["0"]["race"], 1) << "FISH chosen";

    start_run_from_campfire(g.gw, 1);
    ASSERT_TRUE(g.gw.finish_level());
    TutorialCont* t = w.first<TutorialCont>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(w.count<Floor>(), 81);
    EXPECT_EQ(w.count<enemy>(), 0);

    // With no input the prompts pass by themselves and the portal opens.
    std::vector<double> steps{t->pos};
    const int took = g.gw.until(
        [&] {
            if (t->pos != steps.back()) steps.push_back(t->pos);
            return w.exists<Portal>();
        },
        400);
    ASSERT_GE(took, 0);
    EXPECT_LE(took, 5 * 45);
    EXPECT_EQ(steps, (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(save_get_num(w, "game", "tutorial", 1), 0);

    // The portal closes as a level exit does: the level ends and the room restarts.
    const double deaths = g.uc().ctot_dead[1];
    game_cont(w)->level_end = 1;
    w.room_restart();
    g.gw.frame();
    EXPECT_FALSE(w.exists<GameCont>()) << "the run is over";
    EXPECT_FALSE(w.exists<Player>());
    EXPECT_TRUE(w.exists<Tolvanek>()) << "the opening cards, then the title";
    EXPECT_EQ(g.uc().showtutorial, 0);
    EXPECT_EQ(g.uc().ctot_dead[1], deaths) << "leaving the tutorial is no death";
    EXPECT_EQ(saved(g.dir)["game_tutorial"], 0);

    // The next PLAY offers the run as usual and builds a normal 1-1.
    play_title_to_run(g.gw);
    ASSERT_TRUE(w.exists<Menu>());
    start_run_from_campfire(g.gw, 1);
    ASSERT_TRUE(g.gw.finish_level());
    EXPECT_FALSE(w.exists<TutorialCont>());
    EXPECT_GT(w.count<enemy>(), 0);
    EXPECT_GT(w.count<Floor>(), 81);
    EXPECT_EQ(game_cont(w)->area, 1);
    EXPECT_EQ(game_cont(w)->subarea, 1);
}

// The player's death runs the check as the player before its card is armed;
// here the death's own part is played by hand (it comes with the player work).
TEST(FirstRuns, TheFirstDeathUnlocksMeltingAndItsCardComesFortyFiveFramesLater) {
    MenuWorld m(R"({"game_tutorial":0})");
    m.to_campfire();
    Player& p = start_run_from_campfire(m.gw, 1);
    ASSERT_TRUE(m.gw.finish_level());
    EXPECT_EQ(m.uc().cgot[4], 0);

    p.hp = 0;
    scrUnlock(p);
    if (UnlockScreen* card = m.w().first<UnlockScreen>()) card->alarm_[0] = 45;
    p.instance_destroy(false);
    EXPECT_EQ(m.uc().unlock_text, "@wMELTING UNLOCKED#@sFOR DYING");
    EXPECT_EQ(m.uc().cgot[4], 1);
    UnlockScreen* card = m.w().first<UnlockScreen>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->race, 4);
    EXPECT_EQ(card->skin, 0);
    m.gw.frames(44);
    EXPECT_FALSE(card->visible);
    m.gw.frame();
    EXPECT_TRUE(card->visible);
    EXPECT_EQ(m.uc().chiev_have[0], 1);
    m.gw.click(160, 120);
    EXPECT_FALSE(m.w().exists<UnlockScreen>());

    // The next save point (here the way back to the title) writes the key.
    EXPECT_NE(saved(m.dir)["cgot_4"], 1);
    m.uc().want_menu2 = 1;
    m.gw.frames(2);
    EXPECT_EQ(saved(m.dir)["cgot_4"], 1);
}

} // namespace
} // namespace hvx::test
