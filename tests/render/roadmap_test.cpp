// The route map: where each level entered lies, its colour by loop, which
// entries get lines and dots, the players' icons, and the map drawn on the
// game-over screen.
#include "core/startup_harness.h"
#include "engine/gfx/colour.h"
#include "frontend/game_over.h"
#include "render/roadmap.h"
#include "run/game_cont.h"
#include "support/rendered_game.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hvx::test {
namespace {

// Builds a record that carries only the entries. Its other fields, such as area and kills, keep
// their defaults, so a test using this helper depends on the path alone.
RouteRecord route(std::initializer_list<RouteEntry> entries) {
    RouteRecord r;
    r.entries = entries;
    return r;
}

// A level's x is 9 times the number of main-route levels before it. Areas 1, 3 and 5 hold three
// levels, areas 2, 4 and 6 one. For 5-3, areas 1 to 4 give 3 + 1 + 3 + 1 = 8 levels and two more
// lie before it in its own area, so x is 9 * 10 = 90.
TEST(Roadmap, PointsLieNinePixelsALevelWithSideAreasOneRowDown) {
    struct Case {
        RouteEntry e;
        // The previous point matters only for the rows with areas of 100 and up, which take its x
        // and add 9 to its y. Area 0 is given {126, 0} to show that it ignores it: its place is
        // fixed at -9, one level left of 1-1.
        RoutePoint previous, want;
    } cases[] = {
        {{1, 1, 0}, {}, {0, 0}},      {{1, 2, 0}, {}, {9, 0}},        {{1, 3, 0}, {}, {18, 0}},
        {{2, 1, 0}, {}, {27, 0}},     {{3, 1, 0}, {}, {36, 0}},       {{3, 3, 0}, {}, {54, 0}},
        {{4, 1, 0}, {}, {63, 0}},     {{5, 3, 0}, {}, {90, 0}},       {{6, 1, 0}, {}, {99, 0}},
        {{7, 1, 0}, {}, {108, 0}},    {{7, 3, 0}, {}, {126, 0}},      {{0, 1, 1}, {126, 0}, {-9, 0}},
        {{100, 1, 0}, {45, 0}, {45, 9}}, {{102, 1, 0}, {27, 0}, {27, 9}}, {{107, 1, 0}, {99, 0}, {99, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.e.area) + "-" + std::to_string(c.e.subarea));
        EXPECT_EQ(route_point(c.e, c.previous), c.want);
    }
}

TEST(Roadmap, HueByLoopAndTheMapFrameTint) {
    // The hue moves 39 a loop and wraps: loop 7 would be 273, which comes round to 273 - 255 = 18.
    // The tolerance of 1 leaves room for rounding when a hue is read back from a packed colour.
    const struct {
        double loop, hue;
    } hues[] = {{0, 0}, {1, 39}, {2, 78}, {6, 234}, {7, 18}};
    for (const auto& h : hues) {
        SCOPED_TRACE(h.loop);
        const int c = route_colour(h.loop);
        EXPECT_NEAR(colour_get_hue(c), h.hue, 1);
        EXPECT_NEAR(colour_get_saturation(c), 200, 1);
        EXPECT_NEAR(colour_get_value(c), 200, 1);
    }
    // The frame stays white until the first argument exceeds the second. Past that point the
    // colour follows the first argument less one, whatever the second is, so (3, 1) gives
    // route_colour(2) and not route_colour(1).
    EXPECT_EQ(route_map_colour(0, 0), c_white);
    EXPECT_EQ(route_map_colour(1, 1), c_white) << "a hard-mode run's first pass";
    EXPECT_EQ(route_map_colour(1, 0), route_colour(0));
    EXPECT_EQ(route_map_colour(3, 1), route_colour(2));
}

// Six levels of one loop on the main row. A dot marks the first level of an area, here 1-1, 2-1
// and 3-1, while a line is wanted at every stop.
TEST(Roadmap, StopsOfARunDeadInThreeTwo) {
    const RouteRecord r = route({{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {2, 1, 0}, {3, 1, 0}, {3, 2, 0}});
    // A count far above the number of entries is cut to the entries there are, so a caller can ask
    // for the whole route without knowing its length.
    const auto stops = route_stops(r, 1000);
    // This must stop the test on failure, because the loop below indexes the six-element arrays by
    // the number of stops.
    ASSERT_EQ(stops.size(), 6u);
    const double xs[] = {0, 9, 18, 27, 36, 45};
    const bool dots[] = {true, false, false, true, true, false};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stops[i].at, (RoutePoint{xs[i], 0}));
        // The first stop has nothing before it and takes the origin as its previous point, so its
        // line runs from (0, 0) to (0, 0).
        EXPECT_EQ(stops[i].previous, (RoutePoint{i ? xs[i - 1] : 0, 0}));
        EXPECT_TRUE(stops[i].line);
        EXPECT_EQ(stops[i].dot, dots[i]);
        EXPECT_EQ(stops[i].colour, route_colour(0));
    }
    EXPECT_EQ(route_stops(r, 0).size(), 0u) << "count 0 draws no entry";
    EXPECT_EQ(route_stops(r, 2.6).size(), 3u) << "the count is rounded";
    EXPECT_EQ(route_stops(r, -4).size(), 0u);
}

TEST(Roadmap, ASideAreaDropsARowAndTheLoopStartsUnjoined) {
    // The third number of an entry is its loop. The path goes from 2-1 down to its side area, back
    // up to 3-1, then through 7-3 into area 0 and on to 1-1 of loop 1. The entries skip levels,
    // which shows that each main-row point depends on the level itself and not on its index in the
    // route.
    const RouteRecord r = route({{2, 1, 0}, {102, 1, 0}, {3, 1, 0}, {7, 3, 0}, {0, 1, 1}, {1, 1, 1}});
    const auto s = route_stops(r, 1000);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[1].at, (RoutePoint{27, 9}));
    EXPECT_TRUE(s[1].dot) << "a side area always has its dot";
    EXPECT_EQ(s[2].previous, (RoutePoint{27, 9})) << "the next level is joined back up to the row";
    EXPECT_EQ(s[4].at, (RoutePoint{-9, 0}));
    EXPECT_FALSE(s[4].line) << "area 0 is not joined to the 7-3 before it";
    EXPECT_TRUE(s[5].line);
    EXPECT_EQ(s[5].previous, (RoutePoint{-9, 0}));
    EXPECT_EQ(s[5].colour, route_colour(1)) << "coloured by the loop stored with the entry";
}

// The run's record keeps an opening value ahead of the first level: the
// route is the levels its room ends entered.
TEST(Roadmap, TheRunsRouteIsTheLevelsItsRoomEndsEntered) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    GameCont* gc = gw.world.create<GameCont>(0, 0);
    // The first room end enters 1-1 and does not leave it, so four of them give 1-1, 1-2, 1-3 and
    // 2-1.
    for (int i = 0; i < 4; ++i) gc->roomEnd();
    const RouteRecord r = route_of(*gc);
    ASSERT_EQ(r.entries.size(), 4u);
    const double subs[] = {1, 2, 3, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.entries[i].area, i < 3 ? 1 : 2);
        EXPECT_EQ(r.entries[i].subarea, subs[i]);
    }
    EXPECT_EQ(r.area, 2);

    // The same from a saved run record; columns that are not lists are no route.
    Value rec = {{"area", 2}, {"subarea", 1}, {"kills", 7}, {"waypoints", gc->waypoints}, {"waypnt", gc->waypnt},
                 {"waysub", gc->waysub}, {"waylps", gc->waylps}};
    EXPECT_EQ(route_of_record(rec).entries.size(), 4u);
    EXPECT_EQ(route_of_record(rec).kills, 7);
    // One column that is text instead of a list empties the whole route, even though the other
    // columns are still good.
    rec["waysub"] = "1,2,3";
    EXPECT_TRUE(route_of_record(rec).entries.empty());
    // The good column has to go back first, or the next check would get an empty route whatever
    // the count.
    rec["waysub"] = gc->waysub;
    // The count limits how many entries are read, and the columns' length limits the count. The
    // bound has to apply while the count is still a double, since converting 1e300 to an integer
    // is undefined. The result is five, one more than the run's own count lets through.
    rec["waypoints"] = 1e300;
    EXPECT_EQ(route_of_record(rec).entries.size(), 5u) << "never more than the columns hold";
    EXPECT_TRUE(route_of_record(Value("no record")).entries.empty());
}

TEST(Roadmap, PlayerIconsByRecordInKeyOrder) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.use_shipped_sprites();
    gw.start();
    gw.frame();
    World& w = gw.world;
    UberCont& uc = *gw.uc();
    GameCont* gc = w.create<GameCont>(0, 0);
    const int normal = w.sprites->find("sprMapIcon"), b = w.sprites->find("sprMapIconB");
    const int headless = w.sprites->find("sprMapIconHeadless"), frozen = w.sprites->find("sprMapIconRebelFrozen");
    // Without this check a missing sprite's negative index could equal another missing sprite's,
    // and the comparisons below would pass on nothing.
    ASSERT_GE(std::min({normal, b, headless, frozen}), 0);

    // Starting from an empty object drops whatever records the booted game holds, so only the keys
    // set here can give icons.
    uc.playerinstances = Value::object();
    uc.playerinstances["0"] = {{"race", 3}, {"skin", 0}, {"hp", 4}};
    gw.g()._KeyCont.players = 1;
    auto one = route_icons(w, {50, 60});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].sprite, normal);
    // The frame is the race number itself.
    EXPECT_EQ(one[0].frame, 3);
    EXPECT_EQ(one[0].x, 50);
    EXPECT_EQ(one[0].y, 60) << "a lone player stands on the point";

    // Keys taken "0" to "3" whatever their order in the record; one that is
    // no record, or names no character, has no icon.
    uc.playerinstances = Value::object();
    uc.playerinstances["2"] = {{"race", 10}, {"skin", 1}, {"hp", 4}};
    uc.playerinstances["1"] = "gone";
    uc.playerinstances["0"] = {{"race", 9}, {"skin", 0}, {"hp", 0}};
    uc.playerinstances["3"] = {{"race", 99}, {"skin", 0}, {"hp", 4}};
    // Four players, so that the two icons missing below are lost to their bad records and not to
    // the player count.
    gw.g()._KeyCont.players = 4;
    // Area 5 is set before the first call on purpose: the second skin still gets its ordinary
    // sheet there until the game is paused.
    gc->area = 5;
    auto icons = route_icons(w, {50, 60});
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].sprite, normal) << "the headless sheet only while paused";
    EXPECT_EQ(icons[0].frame, 9);
    // With more than one player the icons move off the point by 3 px on each axis: (50, 60)
    // becomes (47, 57) for key "0" and (53, 63) for key "2".
    EXPECT_EQ(icons[0].x, 47);
    EXPECT_EQ(icons[0].y, 57);
    EXPECT_EQ(icons[1].sprite, b);
    EXPECT_EQ(icons[1].x, 53);
    EXPECT_EQ(icons[1].y, 63);
    // Pausing is the only change between the two calls. It turns hp 0 into the headless sheet and
    // race 10 with skin 1 in area 5 into the frozen one.
    uc.paused = 1;
    icons = route_icons(w, {50, 60});
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].sprite, headless);
    EXPECT_EQ(icons[1].sprite, frozen) << "REBEL's second skin in the frozen city";
    gw.g()._KeyCont.players = 1;
    EXPECT_EQ(route_icons(w, {0, 0}).size(), 1u) << "no more icons than players in the run";
}

// The game-over screen draws the route at 48 px left of the view's centre:
// a dot at each area's first level, lines along the row, nothing past the
// level the run ended in.
TEST(Roadmap, TheGameOverScreenDrawsTheRouteOfTheRun) {
    // Builds a separate game for each route length and returns it with its game-over screen at
    // rest. The twelve frames give death_pos time to count up to the number of levels; comparing
    // pixels earlier would catch a half-drawn route.
    auto settled = [](int levels) {
        auto g = std::make_unique<RenderedGame>();
        GameCont* gc = g->w().create<GameCont>(0, 0);
        for (int i = 0; i < levels; ++i) gc->roomEnd();
        auto* over = g->w().create<GameOver>(g->w().view_x, g->w().view_y);
        for (int i = 0; i < 12; ++i) g->gw.frame();
        EXPECT_EQ(over->death_pos, levels);
        return g;
    };
    // The game with no levels is the background. A pixel that differs between the two games is put
    // down to the route, so both must be set up alike apart from the levels.
    const auto bare = settled(0);
    const auto run = settled(6); // 1-1 to 3-2
    // The point for 1-1 lies 48 + 64 = 112 px left of the view's centre, at its middle height. The
    // offsets passed to changed are route points measured from here.
    const double ox = run->w().view_x + run->w().view_w / 2 - 48 - 64, oy = run->w().view_y + run->w().view_h / 2;
    auto changed = [&](double px, double py) { return bare->at_room(ox + px, oy + py) != run->at_room(ox + px, oy + py); };
    // The first levels of areas 1, 2 and 3, at the same x values as in the point table.
    for (double x : {0.0, 27.0, 36.0}) EXPECT_TRUE(changed(x, 0)) << "the dot at " << x;
    // Drawn from each point back to the one before, turned half a turn: the
    // pixel below the start lands on the row.
    EXPECT_TRUE(changed(13, 0)) << "the line between 1-2 and 1-3";
    // The run ends in 3-2 at x 45, so 90 and 126 lie well past the end of its line.
    EXPECT_FALSE(changed(90, 0)) << "5-3 was never reached";
    EXPECT_FALSE(changed(126, 0));
}

} // namespace
} // namespace hvx::test
