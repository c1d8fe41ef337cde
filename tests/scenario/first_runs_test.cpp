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
#include "flow/tolvanek.h"
#include "player/player.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"
#include "support/rendered_game.h"
#include "support/program_run.h"
#include "support/run_start.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Plays the shipped title-to-run script from the next frame on, as the
// program applies it: each event before the frame it is stamped with.
void play_title_to_run(GameWorld& gw) {
    std::string error;
    const auto script = parse_input_script(read_file(kTitleToRunScript), &error);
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

// Presses a key for one frame and lets it go the next.
void tap(GameWorld& gw, int key) {
    gw.frame_with([&](InputState& in) { in.key_down(key); });
    gw.frame_with([&](InputState& in) { in.key_up(key); });
}

// Holds a key until `done` or `limit` frames; false if it never came.
template <class F> bool hold_until(GameWorld& gw, int key, F&& done, int limit) {
    gw.frame_with([&](InputState& in) { in.key_down(key); });
    const int took = gw.until(done, limit);
    gw.frame_with([&](InputState& in) { in.key_up(key); });
    return took >= 0;
}

TEST(FirstRuns, AFreshSavePlaysTheTutorialFirstAndANormalRunAfterIt) {
    RenderedGame g("", 3);
    World& w = g.w();
    // With the tutorial pending PLAY goes straight to the campfire, and the
    // second press on FISH starts the run.
    play_title_to_run(g.gw);
    ASSERT_TRUE(g.gw.finish_level());
    TutorialCont* t = w.first<TutorialCont>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(w.count<Floor>(), 81);
    EXPECT_EQ(w.count<enemy>(), 0);
    Player* p = find_local_player(w);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->race, character::fish);
    EXPECT_EQ(t->pos, 0);

    // Each prompt the player carries out moves on 30 frames after it.
    auto done_then_next = [&](double step) {
        ASSERT_EQ(t->pos, step);
        ASSERT_EQ(t->doin, 1) << "step " << step << " carried out";
        ASSERT_LE(t->alarm_[0], 30);
        ASSERT_GE(g.gw.until([&] { return t->pos == step + 1; }, 31), 0) << "step " << step;
        EXPECT_EQ(t->doin, 0);
    };
    ASSERT_TRUE(hold_until(g.gw, 'D', [&] { return t->doin == 1; }, 20)) << "walking";
    done_then_next(0);
    // The chest came with the second prompt; walking back onto it opens it.
    ASSERT_TRUE(hold_until(g.gw, 'A', [&] { return !w.exists<WeaponChest>(); }, 90));
    ASSERT_TRUE(w.exists<WepPickup>());
    g.gw.frames(10); // the weapon settles
    ASSERT_GE(g.gw.until(
                  [&] {
                      if (t->doin == 1) return true;
                      // Standing on the weapon, as a short walk would put it.
                      WepPickup* near = w.nearest<WepPickup>(p->x, p->y);
                      if (near) p->x = near->x, p->y = near->y;
                      tap(g.gw, 'E');
                      return false;
                  },
                  10),
              0);
    EXPECT_NE(p->bwep, weapon::none) << "two weapons now";
    done_then_next(1);
    tap(g.gw, vk::space);
    done_then_next(2);
    g.gw.frame_with([&](InputState& in) { in.mouse_down(mb::right); });
    g.gw.frame_with([&](InputState& in) { in.mouse_up(mb::right); });
    done_then_next(3);
    // The farewell passes by itself, then the portal opens.
    EXPECT_FALSE(w.exists<Portal>());
    ASSERT_GE(g.gw.until([&] { return w.exists<Portal>(); }, 46), 0);
    EXPECT_EQ(t->pos, 5);
    EXPECT_EQ(save_get_num(w, "game", "tutorial", 1), 0);

    // The player walks into the portal, and the level's end ends the run.
    const double deaths = g.uc().ctot_dead[1];
    Portal* portal = w.first<Portal>();
    ASSERT_NE(portal, nullptr);
    p->x = portal->x, p->y = portal->y;
    ASSERT_GE(g.gw.until([&] { return !w.exists<GameCont>(); }, 120), 0);
    EXPECT_FALSE(w.exists<GameCont>()) << "the run is over";
    EXPECT_FALSE(w.exists<Player>());
    EXPECT_TRUE(w.exists<Tolvanek>()) << "the opening cards, then the title";
    EXPECT_EQ(g.uc().showtutorial, 0);
    EXPECT_EQ(g.uc().ctot_dead[1], deaths) << "leaving the tutorial is no death";
    EXPECT_EQ(saved(g.dir)["game_tutorial"], 0);

    // The next PLAY offers the run modes as usual (NORMAL is clicked) and
    // builds a normal 1-1.
    play_title_to_run(g.gw);
    ASSERT_TRUE(g.gw.finish_level());
    EXPECT_FALSE(w.exists<TutorialCont>());
    EXPECT_GT(w.count<enemy>(), 0);
    EXPECT_GT(w.count<Floor>(), 81);
    EXPECT_EQ(game_cont(w)->area, 1);
    EXPECT_EQ(game_cont(w)->subarea, 1);
    ASSERT_NE(find_local_player(w), nullptr);
    EXPECT_EQ(find_local_player(w)->race, character::fish);
}

// The real program on a fresh folder: the script's run is the tutorial,
// whose prompts pass by themselves until its portal opens under the idle
// player, who goes in: the run is over and the tutorial done.
TEST(FirstRuns, TheProgramOnAFreshFolderPlaysTheTutorialThroughItsPortal) {
    TempDir dir;
    const ProgramRun r = run_script(dir, 520);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_TRUE(of_type(r.world, "TutorialCont").empty());
    EXPECT_TRUE(of_type(r.world, "GameCont").empty()) << "the run is over";
    EXPECT_TRUE(of_type(r.world, "Player").empty());
    EXPECT_EQ(saved(dir)["game_tutorial"], 0);
}

// A save with the tutorial done: the first run is a normal 1-1, and the
// first death there unlocks MELTING.
TEST(FirstRuns, TheFirstDeathUnlocksMeltingAndItsCardComesFortyFiveFramesLater) {
    MenuWorld m(R"({"game_tutorial":0})");
    m.to_campfire();
    Player* p = start_run_from_campfire(m.gw, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(m.gw.finish_level());
    EXPECT_FALSE(m.w().exists<TutorialCont>());
    EXPECT_EQ(m.uc().cgot[4], 0);
    EXPECT_FALSE(m.w().exists<UnlockScreen>()) << "FISH's level start earns nothing";

    p->hp = 0;
    m.gw.frame();
    ASSERT_FALSE(m.w().exists<Player>()) << "the death ran";
    EXPECT_EQ(m.uc().unlock_text, "@wMELTING UNLOCKED#@sFOR DYING");
    EXPECT_EQ(m.uc().draw_unlock, 1);
    EXPECT_EQ(m.uc().cgot[4], 1);
    EXPECT_EQ(m.uc().chiev_have[0], 1);
    ASSERT_EQ(m.w().count<UnlockScreen>(), 1);
    UnlockScreen* card = m.w().first<UnlockScreen>();
    EXPECT_EQ(card->race, 4);
    EXPECT_EQ(card->skin, 0);
    m.gw.frames(43);
    EXPECT_FALSE(card->visible);
    m.gw.frames(2);
    EXPECT_TRUE(card->visible) << "45 frames after the death";
    m.gw.click(160, 120);
    EXPECT_FALSE(m.w().exists<UnlockScreen>());

    // The next save point (here the way back to the title) writes the key.
    EXPECT_NE(saved(m.dir)["cgot_4"], 1);
    m.uc().want_menu2 = 1;
    m.gw.frames(2);
    EXPECT_EQ(saved(m.dir)["cgot_4"], 1);
}

// Closing the program while the unlock card or the game-over screen shows
// loses neither the death's totals nor the unlock.
TEST(FirstRuns, EndingTheProgramAfterADeathKeepsItsTotalsAndUnlock) {
    MenuWorld m(R"({"game_tutorial":0})");
    m.to_campfire();
    Player* p = start_run_from_campfire(m.gw, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(m.gw.finish_level());
    const double deaths = m.uc().ctot_dead[1];
    p->hp = 0;
    m.gw.frame();
    ASSERT_TRUE(m.w().exists<UnlockScreen>());
    EXPECT_NE(saved(m.dir)["cgot_4"], 1);
    m.w().game_end();
    const Value save = saved(m.dir);
    EXPECT_EQ(save["cgot_4"], 1);
    EXPECT_EQ(save["ctotdead_1"], deaths + 1);
}

} // namespace
} // namespace hvx::test
