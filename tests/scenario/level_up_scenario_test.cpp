// A run levels up on rads, the next room opens the level-up screen, a pick
// by mouse or by gamepad takes the mutation and the next level is built;
// and the abilities that read the control options, on the real controller.
#include "app/start_run.h"
#include "core/startup_harness.h"
#include "core/uber_cont.h"
#include "engine/input.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "player/play_fixture.h"
#include "player/ability_objects.h"
#include "player/player.h"
#include "weapons/weapon_names.h"

#include <gtest/gtest.h>

using namespace hvx;
using hvx::test::GameWorld;
using hvx::test::TempDir;
using hvx::test::write_file;

namespace {

class LevelUpRun : public ::testing::Test {
protected:
    // A FISH at 1-1 of a fixed seed with enough rads for a level; the level
    // then ends as a portal ends it.
    void level_up(std::uint32_t seed = 7) { level_up_in(dir, seed); }
    void level_up_in(TempDir& d, std::uint32_t seed) {
        write_file(d.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw = std::make_unique<GameWorld>(d.path().string(), nullptr, seed);
        gw->world.sprites = &test::play_sprites();
        gw->start();
        ASSERT_GE(gw->until([&] { return start_run_ready(gw->world); }), 0);
        LaunchOptions opts;
        opts.start_run = character::fish;
        start_run(gw->world, opts);
        gw->frame();
        ASSERT_TRUE(gw->finish_level());
        gw->frames(2);
        gc = game_cont(gw->world);
        ASSERT_NE(gc, nullptr);
        gc->rad = gc->level_threshold() + 1;
        gw->frame();
        ASSERT_EQ(gc->skillpoints, 1) << "the rads filled the level";
        gw->world.room_restart();
        gw->frame();
        ASSERT_TRUE(gw->world.exists<LevCont>()) << "the next room opens the screen";
    }
    World& w() { return gw->world; }
    std::vector<double> offer() {
        std::vector<double> out;
        w().with<SkillIcon>([&](SkillIcon& s) { out.push_back(s.skill); });
        return out;
    }
    // The icon's place in overlay coordinates (the screen stands at the room origin).
    std::pair<double, double> on_screen(const Instance& i) {
        return {(i.x - w().view_x) * w().gui_w / w().view_w, (i.y - w().view_y) * w().gui_h / w().view_h};
    }
    void expect_next_level_with(double m) {
        EXPECT_TRUE(skill_get(&gc->skills, m));
        EXPECT_EQ(gc->skillpoints, 0);
        EXPECT_FALSE(w().exists<LevCont>());
        ASSERT_TRUE(gw->finish_level());
        gw->frames(2);
        EXPECT_NE(find_local_player(w()), nullptr) << "the run goes on";
    }

    TempDir dir;
    std::unique_ptr<GameWorld> gw;
    GameCont* gc = nullptr;
};

TEST_F(LevelUpRun, AMouseClickOnAnOfferTakesItAndTheRunGoesOn) {
    level_up();
    ASSERT_EQ(offer().size(), 4u);
    gw->uc()->opt_keyboard = 1;
    gw->uc()->opt_gamepad = 0;
    gw->frames(20); // the icons slide in
    SkillIcon& pick = *w().nth<SkillIcon>(2);
    const double m = pick.skill;
    const auto [x, y] = on_screen(pick);
    gw->frame_with([&](InputState& in) { in.mouse_move(x, y); });
    EXPECT_EQ(pick.selected > 0, true) << "the pointer selects";
    gw->click(x, y);
    expect_next_level_with(m);
}

TEST_F(LevelUpRun, TheGamepadMovesTheSelectionAndConfirmsIt) {
    level_up();
    gw->uc()->opt_keyboard = 0;
    gw->uc()->opt_gamepad = 1;
    gw->world.input.pad_connect(true);
    const GpadKeys keys = gw->g()._gpad_key;
    auto tap = [&](double code) {
        gw->frame_with([&](InputState& in) { in.pad_down(static_cast<int>(code)); });
        gw->frame_with([&](InputState& in) { in.pad_up(static_cast<int>(code)); });
    };
    tap(keys.padr);
    SkillIcon& second = *w().nth<SkillIcon>(1);
    EXPECT_GT(second.selected, 0) << "one step right selects the second offer";
    const double m = second.skill;
    tap(keys.face1);
    expect_next_level_with(m);
}

TEST_F(LevelUpRun, TheSameSeedShowsTheSameOffer) {
    level_up(11);
    const std::vector<double> first = offer();
    gw.reset();
    TempDir other;
    level_up_in(other, 11);
    EXPECT_EQ(offer(), first);
}

// The abilities that read the control options, on the real controller:
// the right mouse button is the special input with keyboard controls.
class AbilityRun : public LevelUpRun {
protected:
    Player& start(double race) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw = std::make_unique<GameWorld>(dir.path().string(), nullptr, 7);
        gw->world.sprites = &test::play_sprites();
        gw->start();
        EXPECT_GE(gw->until([&] { return start_run_ready(gw->world); }), 0);
        LaunchOptions opts;
        opts.start_run = race;
        start_run(gw->world, opts);
        gw->frame();
        EXPECT_TRUE(gw->finish_level());
        gw->frames(2);
        gw->uc()->opt_keyboard = 1;
        gw->uc()->opt_gamepad = 0;
        return *find_local_player(w());
    }
    void special() {
        gw->frame_with([](InputState& in) { in.mouse_down(mb::right); });
        gw->frame_with([](InputState& in) { in.mouse_up(mb::right); });
    }
};

TEST_F(AbilityRun, ZuPopsWithExactlyTwoShotsOfAmmunition) {
    Player& p = start(character::zu);
    p.wep = weapon::revolver;
    p.ammo[1] = 2;
    p.reload = 0, p.can_shoot = 1;
    special();
    EXPECT_EQ(p.ammo[1], 0) << "two shots for the pop";
    EXPECT_GT(p.reload, 0);
}

TEST_F(AbilityRun, RogueStrikesAtThePointerUntilItsChargesRunOut) {
    Player& p = start(character::rogue);
    ASSERT_EQ(p.rogue_ammo, 1);
    special();
    EXPECT_TRUE(w().exists<PortalStrike>());
    EXPECT_EQ(p.rogue_ammo, 0);
    gw->frames(20);
    EXPECT_FALSE(w().exists<PortalStrike>()) << "launched once the button was let go, five blasts, gone";
    special();
    EXPECT_FALSE(w().exists<PortalStrike>()) << "no charge left";
}

} // namespace
