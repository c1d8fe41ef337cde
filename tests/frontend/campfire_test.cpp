// The campfire scene: the level it stands in, the fire, the log, the figures
// of the unlocked characters and the camera that follows the choice.
#include "core/utils.h"
#include "engine/gmath.h"
#include "frontend/campfire.h"
#include "frontend/char_select.h"
#include "frontend/menu_fixture.h"
#include "frontend/menu_gen.h"
#include "render/back_cont.h"
#include "render/top_cont.h"
#include "run/floor_maker.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/rad_chest.h"

#include <gtest/gtest.h>

#include <set>

using namespace hvx;
using namespace hvx::test;

namespace {

// A save with the tutorial done and these characters unlocked.
std::string unlocks(std::initializer_list<int> ids) {
    // The literal leaves its brace open so that each id can append a key and the return can close
    // the object. unlocks({15}) gives {"game_tutorial":0,"cgot_15":1}; an empty list gives the
    // tutorial key alone.
    std::string s = R"({"game_tutorial":0)";
    for (int id : ids)
        s += ",\"cgot_" + std::to_string(id) + "\":1";
    return s + "}";
}

// Collects plain pointers in the order the world visits the figures. Tests rely on that order when
// they take index 0 for FISH and index 1 for CRYSTAL. The vector owns nothing, so an entry must
// not be used once its figure is destroyed.
std::vector<CampChar*> figures(World& w) {
    std::vector<CampChar*> out;
    w.with<CampChar>([&](CampChar& c) { out.push_back(&c); });
    return out;
}

} // namespace

TEST(Campfire, TheSceneIsBuiltInOneStep) {
    MenuWorld m(unlocks({}));
    m.to_campfire();
    World& w = m.w();
    ASSERT_TRUE(w.exists<MenuGen>());
    EXPECT_TRUE(w.exists<Menu>());
    EXPECT_TRUE(w.exists<BackCont>());
    EXPECT_TRUE(w.exists<TopCont>());
    EXPECT_GE(w.count<Floor>(), 40);
    EXPECT_TRUE(w.exists<Wall>());
    EXPECT_FALSE(w.exists<RadChest>()) << "no rad chest is left under the menu";
    // Walls close every floor cell's ring: no floor cell touches open space.
    w.with<Floor>([&](Floor& f) {
        // The four points lie to the left, right, top and bottom of the cell, and each must hit
        // another floor or a wall. A floor at (64, 64) is probed at (48, 72), (104, 72), (72, 48)
        // and (72, 104).
        for (const auto& d : {std::pair{-16, 8}, {40, 8}, {8, -16}, {8, 40}}) {
            const double px = f.x + d.first, py = f.y + d.second;
            EXPECT_TRUE(w.collision_point(px, py, Floor::static_type()) ||
                        w.collision_point(px, py, Wall::static_type()))
                << "floor at " << f.x << "," << f.y;
        }
    });
}

TEST(Campfire, FishAndCrystalAloneStandInTheirPlaces) {
    MenuWorld m(unlocks({}));
    m.to_campfire();
    World& w = m.w();
    const Campfire* fire = w.first<Campfire>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->x, 64);
    EXPECT_EQ(fire->y, 64);
    const auto f = figures(w);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0]->num, character::fish);
    EXPECT_EQ(std::pair(f[0]->x, f[0]->y), std::pair(64.0, 32.0));
    EXPECT_EQ(f[1]->num, character::crystal);
    EXPECT_EQ(std::pair(f[1]->x, f[1]->y), std::pair(64.0, 96.0));
    const LogMenu* log = w.first<LogMenu>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(std::pair(log->x, log->y), std::pair(64.0, 34.0));
    const Menu& menu = *w.first<Menu>();
    // The menu keeps instance ids, indexed by character number. Entry 0, RANDOM, stands for the
    // fire, and a character that is still locked, such as 3, holds noone.
    EXPECT_EQ(menu.char_[0], fire->id);
    EXPECT_EQ(menu.char_[1], f[0]->id);
    EXPECT_EQ(menu.char_[3], noone);
    // RANDOM is chosen: the camera settles on the fire.
    m.gw.frames(60);
    // The stored view position is a corner, so half the view's size is added to get the centre
    // that is compared with the fire at (64, 64).
    EXPECT_NEAR(m.uc().view_xview_val + w.view_w / 2, 64, 0.5);
    EXPECT_NEAR(m.uc().view_yview_val + w.view_h / 2, 64, 0.5);
}

TEST(Campfire, RandomFiguresStandApartForSeveralUnlockSets) {
    // The first set lacks 9 and the other two contain it, so the television check at the end meets
    // both outcomes. Only the last set brings in FROG.
    const std::initializer_list<int> sets[] = {
        {3, 4, 5, 6},
        {5, 6, 7, 8, 9, 10, 11, 12},
        {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15},
    };
    // Each set is built with three seeds, nine worlds in all, so that the spacing does not pass
    // through one lucky placement.
    for (const auto& set : sets)
        for (std::uint32_t seed : {7u, 8u, 9u}) {
            SCOPED_TRACE(testing::Message() << set.size() << " unlocked, seed " << seed);
            MenuWorld m(unlocks(set), false, nullptr, seed);
            m.to_campfire();
            World& w = m.w();
            const auto f = figures(w);
            EXPECT_EQ(f.size(), set.size() + 2) << "FISH and CRYSTAL are always there";
            // Holding base pointers lets the fire stand in the same list as the figures, so one
            // loop measures the distance to both.
            std::vector<const Instance*> all(f.begin(), f.end());
            all.push_back(w.first<Campfire>());
            // FROG walks off at once, so only the standing figures keep their spacing.
            std::erase_if(all, [](const Instance* o) { return o->is<CampChar>() && static_cast<const CampChar*>(o)->num == character::frog; });
            for (std::size_t i = 0; i < f.size(); ++i) {
                // Figures in fixed places are not tested themselves, but they stay in the list of
                // neighbours. A randomly placed figure must therefore keep its distance from them
                // too.
                if (f[i]->num <= character::melting || f[i]->num == character::frog) continue; // the fixed places
                EXPECT_EQ(f[i]->x, std::round(f[i]->x));
                for (const Instance* o : all)
                    if (o != f[i])
                        EXPECT_GE(point_distance(f[i]->x, f[i]->y, o->x, o->y), kFigureSpacing) << f[i]->num;
            }
            const bool chicken = std::find(set.begin(), set.end(), 9) != set.end();
            EXPECT_EQ(w.exists<TV>(), chicken);
        }
}

TEST(Campfire, FireAndLogSurviveAndFrogKeepsWalking) {
    MenuWorld m(unlocks({15}));
    m.to_campfire();
    World& w = m.w();
    // Ids are kept instead of pointers because an id can still be looked up after its instance has
    // gone, which is what the checks after the walk need.
    const double fire = w.first<Campfire>()->id, log = w.first<LogMenu>()->id;
    CampChar* frog = nullptr;
    w.with<CampChar>([&](CampChar& c) {
        if (c.num == character::frog) frog = &c;
    });
    ASSERT_NE(frog, nullptr);
    EXPECT_EQ(frog->race, 15);
    // The length of each frame's step is summed, not the distance from the start, since a bounce
    // would bring FROG back and cancel part of it. More than 60 px in 60 frames means over 1 px a
    // frame on average.
    double walked = 0;
    for (int i = 0; i < 60; ++i) {
        const double x = frog->x, y = frog->y;
        m.gw.frame();
        walked += point_distance(x, y, frog->x, frog->y);
    }
    EXPECT_GT(walked, 60) << "FROG keeps walking, bounces and all";
    EXPECT_NE(w.find(fire), nullptr);
    EXPECT_NE(w.find(log), nullptr) << "the log and the fire must not touch";
    // The log lays itself again when destroyed, so the count guards against a second one beside
    // the first.
    EXPECT_EQ(w.count<LogMenu>(), 1);
    EXPECT_EQ(frog->sprite_index, sprite_named(w, "sprMutant15Walk"));
}

TEST(Campfire, APropTouchingTheFireBurnsTheTelevisionDoesNot) {
    MenuWorld m(unlocks({}));
    m.to_campfire();
    World& w = m.w();
    // The two props overlap the fire from opposite sides, 2 px to the right and 2 px to the left.
    // Only their ids are kept, because the cactus no longer exists after the frame.
    const double cactus = w.create<NightCactus>(kFireX + 2, kFireY)->id;
    const double tv = w.create<TV>(kFireX - 2, kFireY)->id;
    m.gw.frame();
    EXPECT_EQ(w.find(cactus), nullptr);
    EXPECT_NE(w.find(tv), nullptr);
    EXPECT_TRUE(w.exists<Campfire>());
}

TEST(Campfire, TheLogLaysItselfAgain) {
    MenuWorld m(unlocks({}));
    m.to_campfire();
    World& w = m.w();
    LogMenu* log = w.first<LogMenu>();
    // The place is copied before the destruction, since the old log must not be read afterwards.
    const double x = log->x, y = log->y;
    log->instance_destroy();
    // No frame runs in between: the replacement has to exist as soon as instance_destroy returns.
    const LogMenu* again = w.first<LogMenu>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::pair(again->x, again->y), std::pair(x, y));
}

TEST(Campfire, FiguresPlayTheirTransitionThenTheirLoop) {
    MenuWorld m(unlocks({}));
    m.to_campfire();
    World& w = m.w();
    // The animation ends are called by hand and no frame is run, so each sprite change below comes
    // from exactly one call. Choosing FISH leads through spr_to to spr_menu, which then repeats;
    // choosing another leads through spr_from back to spr_slct.
    CampChar* fish = figures(w)[0];
    Menu& menu = *w.first<Menu>();
    menu.race = character::fish;
    fish->animationEnd();
    EXPECT_EQ(fish->sprite_index, fish->spr_to);
    fish->animationEnd();
    EXPECT_EQ(fish->sprite_index, fish->spr_menu);
    fish->animationEnd();
    EXPECT_EQ(fish->sprite_index, fish->spr_menu);
    menu.race = character::crystal;
    fish->animationEnd();
    EXPECT_EQ(fish->sprite_index, fish->spr_from);
    fish->animationEnd();
    EXPECT_EQ(fish->sprite_index, fish->spr_slct);
    // If the transition and the loop shared one sprite, the checks above could not tell the two
    // steps apart.
    EXPECT_NE(fish->spr_to, fish->spr_menu);
    EXPECT_GE(fish->spr_slct, 0);
}

TEST(Campfire, TheNightSkyTakesAPacksColourForAreaZeroOnlyWhenItIsThreeNumbers) {
    struct Case {
        const char* name;
        Value colour;
        std::array<double, 3> want;
    };
    // A list that is not exactly three numbers is refused as a whole and the default colour stays.
    // A proper one is clamped channel by channel: 300 becomes 255, -5 becomes 0, and 100.5 keeps
    // its fraction.
    const Case cases[] = {
        {"none", Value(), {106, 122, 175}},
        {"three numbers", Value::array({10, 20, 30}), {10, 20, 30}},
        {"clamped per channel", Value::array({300, -5, 100.5}), {255, 0, 100.5}},
        {"two numbers", Value::array({10, 20}), {106, 122, 175}},
        {"a text among them", Value::array({10, "x", 30}), {106, 122, 175}},
        {"not a list", Value("red"), {106, 122, 175}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld m(unlocks({}));
        // The colour must be in place before the scene is built. The null case writes no entry at
        // all, so it covers a pack that sets nothing.
        if (!c.colour.is_null()) run_globals(m.w()).customareacolors["0"] = c.colour;
        m.to_campfire();
        EXPECT_EQ(run_globals(m.w()).background, c.want);
    }
}

// ---------------------------------------------------------------- the television

TEST(CampfireTV, ChangesScreensUnlessChickenIsChosen) {
    MenuWorld m(unlocks({9}));
    m.to_campfire();
    World& w = m.w();
    TV* tv = w.first<TV>();
    ASSERT_NE(tv, nullptr) << "beside CHICKEN";
    Menu* menu = w.first<Menu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(tv->tv, 1);
    EXPECT_LE(tv->tv, 4);
    EXPECT_GE(tv->alarm_[0], 0);
    EXPECT_LE(tv->alarm_[0], 120);
    tv->tv = 1; // a channel with three screens
    // Fires the alarm twelve times for one chosen character and returns how many different screens
    // appeared. One means the picture never changed. Each firing must also set the alarm again, to
    // between 30 and 120 frames.
    auto screens = [&](double race) {
        menu->race = race;
        std::set<double> seen;
        for (int i = 0; i < 12; ++i) {
            tv->alarm(0);
            seen.insert(tv->myscreen);
            EXPECT_GE(tv->alarm_[0], 30);
            EXPECT_LE(tv->alarm_[0], 120);
        }
        return seen.size();
    };
    EXPECT_EQ(screens(character::chicken), 1u) << "paused";
    EXPECT_GT(screens(character::fish), 1u);
}

TEST(CampfireTV, FrogBouncesOffAndOthersPushItElevenTimesAtMost) {
    MenuWorld m(unlocks({15}));
    m.to_campfire();
    World& w = m.w();
    TV* tv = w.create<TV>(kFireX + 100, kFireY + 100);
    CampChar* frog = nullptr;
    w.with<CampChar>([&](CampChar& c) {
        if (c.race == 15) frog = &c;
    });
    ASSERT_NE(frog, nullptr);
    // FROG is put 4 px to the right of the set and stopped, so the speed of 1 to the right that
    // follows can only come from the bounce.
    frog->x = tv->x + 4, frog->y = tv->y;
    frog->speed = 0;
    const double tx = tv->x;
    tv->on_figure(*frog);
    EXPECT_EQ(tv->x, tx) << "FROG moves, the set stays";
    EXPECT_NEAR(frog->hspeed, 1, 1e-9);

    Campfire* fire = w.first<Campfire>();
    ASSERT_NE(fire, nullptr);
    fire->x = tv->x - 10, fire->y = tv->y;
    // The fire stands to the left, so each push moves the set to the right. Eleven pushes of 2 px
    // make 22, and the twelfth finds the limit reached, with stuck still at 11.
    for (int i = 0; i < 12; ++i) tv->on_campfire(*fire);
    EXPECT_NEAR(tv->x, tx + 22, 1e-9) << "the twelfth push moves nothing";
    EXPECT_EQ(tv->stuck, 11);
}
