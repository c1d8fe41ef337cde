// The overlay layers in a real level: the game-over trigger, crosshairs and
// markers, the portal arrow, revive bars, the pause capture, the run-mode
// badge and run-history toggle, and the wall-top layer.
#include "render/drawn_game.h"
#include "frontend/unlock_screen.h"

#include "bosses/scene_kinds.h"
#include "frontend/char_select.h"
#include "frontend/daily_list.h"
#include "frontend/game_over.h"
#include "frontend/menu_gen.h"
#include "frontend/screen_kinds.h"
#include "player/lev_cont.h"
#include "player/revive.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "render/sub_top_cont.h"
#include "render/top_cont.h"
#include "run/portal.h"
#include "run/run_globals.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "world/decor.h"

namespace hvx::test {
namespace {

// Every case starts in a level without players, which by itself opens the screen, as the first row
// shows. Each setup then adds a reason to hold it back, or a living player together with a scene
// that may open it anyway.
TEST(TopCont, OpensTheGameOverScreenOnceThePlayersAreGoneAndNothingHoldsItBack) {
    const struct {
        const char* name;
        std::function<void(DrawnGame&)> setup;
        bool opens;
    } cases[] = {
        {"the players are gone", [](DrawnGame&) {}, true},
        {"a player lives", [](DrawnGame& g) { g.add_player(); }, false},
        {"paused", [](DrawnGame& g) { g.uc().paused = 1; }, false},
        {"an unlock card waits", [](DrawnGame& g) { g.world().create<UnlockScreen>(0, 0)->visible = false; },
         false},
        {"at the campfire", [](DrawnGame& g) { g.world().create<Menu>(0, 0); }, false},
        {"the campfire being built", [](DrawnGame& g) { g.world().create<MenuGen>(0, 0); }, false},
        {"no run", [](DrawnGame& g) { g.world().destroy_all(GameCont::static_type(), false); }, false},
        {"the credits hidden, a player alive",
         [](DrawnGame& g) {
             // The living player would hold the screen back, as the second row shows, so here it
             // can open only through the hidden credits.
             g.add_player();
             g.world().create<Credits>(0, 0)->visible = false;
         },
         true},
        {"the after-win scene done, a player alive",
         [](DrawnGame& g) {
             g.add_player();
             // This case and the last differ in `done` alone: the finished scene opens the screen
             // in spite of the player, and the running one doesn't.
             g.world().create<Cinematic>(0, 0)->done = 1;
         },
         true},
        {"the after-win scene running",
         [](DrawnGame& g) {
             g.add_player();
             g.world().create<Cinematic>(0, 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnGame g;
        World& w = g.world();
        // The players go before the setup runs, not after, or the cases that need a living player
        // would lose the one they add.
        g.remove_players();
        c.setup(g);
        MusCont* mus = w.first<MusCont>();
        ASSERT_NE(mus, nullptr);
        // A song is set looping so there is something to stop. In the cases that stay closed it
        // must still be playing after both frames.
        mus->song = snd_named(w, "musArea1");
        snd_loop(w, mus->song);
        g.frame();
        // The second frame gives the trigger another chance, so a count of 1 shows that an open
        // screen isn't opened again.
        g.frame();
        EXPECT_EQ(w.count<GameOver>(), c.opens ? 1 : 0) << "once, not every frame";
        EXPECT_EQ(snd_is_playing(w, mus->song), !c.opens) << "the song stops with it";
    }
}

TEST(TopCont, DuringGenerationTheGameOverScreenWaits) {
    DrawnGame g(false);
    World& w = g.world();
    g.gw.start_run();
    int frames = 0;
    // The check comes before each step, so it covers every frame that begins with the generator
    // present. The cap of 2000 keeps a generation that doesn't end from hanging the test.
    while (w.exists<GenCont>() && frames++ < 2000) {
        EXPECT_FALSE(w.exists<GameOver>());
        g.gw.frame();
    }
    // One more frame runs after the generator has gone, to let the trigger act in the finished
    // level.
    g.gw.frame();
    EXPECT_TRUE(w.exists<GameOver>()) << "no player was spawned";
}

TEST(TopCont, CrosshairsAndMarkers) {
    const struct {
        const char* name;
        bool keyboard, gamepad, local_coop;
        int players;
        // Per player slot: crosshair opacity (0: none drawn).
        std::vector<double> crosshair;
        bool markers;
    } cases[] = {
        {"gamepad, alone", false, true, false, 1, {1}, false},
        {"keyboard, alone: the mouse cursor serves", true, false, false, 1, {0}, false},
        {"touch, co-op: a remote player's at half", false, false, false, 2, {1, 0.5}, true},
        {"keyboard, local co-op: the gamepad player's only", true, false, true, 2, {0, 0.5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnGame g;
        // All three settings are written in each case, so none depends on the defaults of a booted
        // game.
        g.uc().opt_keyboard = c.keyboard, g.uc().opt_gamepad = c.gamepad, g.uc().localcoop = c.local_coop;
        g.uc().opt_cursorcol = make_colour_rgb(10, 200, 30);
        g.uc().opt_crosshair = 3;
        KeyCont& k = g.gw.g()._KeyCont;
        k.players = c.players;
        std::vector<Player*> ps;
        for (int i = 0; i < c.players; ++i) {
            ps.push_back(&g.add_player(i));
            // An aim of 90 points straight up: the crosshair is expected at the player's own x and
            // 64 px higher, y being smaller towards the top.
            k.dir_fire[static_cast<std::size_t>(i)] = 90;
            k.crosshair[static_cast<std::size_t>(i)] = 3;
        }
        // The order matters: the camera is set on the first player and the player is moved
        // afterwards. Moving first would bring the view along and the marker would have no edge to
        // be held at.
        g.look_at(ps[0]->x, ps[0]->y);
        ps[0]->x -= 300; // far left of the view: its marker is kept inside
        const DrawLog& log = g.frame();
        const auto cross = sprites_named(log, "sprCrosshair", DrawPass::world);
        // `n` counts crosshairs drawn while `i` counts player slots, and they part where a slot
        // has none. With {0, 0.5} slot 0 is skipped, so the first crosshair in the log is compared
        // with player 1.
        std::size_t n = 0;
        for (std::size_t i = 0; i < c.crosshair.size(); ++i) {
            if (c.crosshair[i] == 0) continue;
            ASSERT_LT(n, cross.size());
            EXPECT_DOUBLE_EQ(cross[n].x, ps[i]->x);
            EXPECT_DOUBLE_EQ(cross[n].y, ps[i]->y - 64) << "64 px along the aim";
            EXPECT_DOUBLE_EQ(cross[n].alpha, c.crosshair[i]);
            EXPECT_EQ(cross[n].colour, make_colour_rgb(10, 200, 30));
            EXPECT_EQ(cross[n].frame, 3);
            ++n;
        }
        // Catches crosshairs beyond the expected ones, such as one drawn for a slot whose opacity
        // is 0.
        EXPECT_EQ(cross.size(), n);
        const auto markers = sprites_named(log, "sprPlayerIndicator", DrawPass::world);
        ASSERT_EQ(markers.size(), c.markers ? ps.size() : 0u);
        if (c.markers) {
            EXPECT_EQ(markers[0].frame, 0);
            // The first player stands off the left side, so the marker is held 8 px inside the
            // view. The second is in view and has its marker 8 px above its own position.
            EXPECT_DOUBLE_EQ(markers[0].x, g.world().view_x + 8);
            EXPECT_DOUBLE_EQ(markers[1].y, ps[1]->y - 8);
            EXPECT_EQ(markers[1].frame, 1);
        }
    }
}

TEST(TopCont, CrosshairStylesZeroToSevenDifferAndEightIsNone) {
    DrawnGame g(false);
    const int spr = g.sprites.find("sprCrosshair");
    // Nine frames are numbered 0 to 8: eight visible styles and the empty one checked at the end.
    ASSERT_EQ(g.renderer.sprite_get_number(spr), 9);
    for (int a = 0; a < 8; ++a) {
        const Image* fa = g.renderer.sprite_frame(spr, a);
        EXPECT_TRUE(std::any_of(fa->px.begin(), fa->px.end(), [](Pixel p) { return pixel_a(p) != 0; })) << a;
        // Starting at a + 1 compares each pair once, 28 pairs for the eight styles, and keeps a
        // style from being compared with itself.
        for (int b = a + 1; b < 8; ++b)
            EXPECT_NE(fa->px, g.renderer.sprite_frame(spr, b)->px) << a << " " << b;
    }
    const Image* none = g.renderer.sprite_frame(spr, 8);
    EXPECT_TRUE(std::all_of(none->px.begin(), none->px.end(), [](Pixel p) { return pixel_a(p) == 0; }));
}

TEST(TopCont, APortalOffTheViewOrOnItsEdgeGetsTheArrow) {
    DrawnGame g;
    g.add_player();
    g.hold_camera(); // a portal would draw it
    World& w = g.world();
    // The view is read once and the cases are built from it, which holds because the camera stays
    // put for the whole test.
    const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
    // A portal exactly on the left edge already counts as off the view. The arrow is the portal's
    // position held 10 px inside each edge it passes: the far corner is moved on both axes, while
    // the one at vy - 1 keeps its x and gets vy + 10.
    const struct {
        double x, y;
        bool arrow;
        double ax, ay;
    } cases[] = {
        {vx + 100, vy + 100, false, 0, 0},
        {vx, vy + 100, true, vx + 10, vy + 100},
        {vx + vw + 500, vy + vh + 500, true, vx + vw - 10, vy + vh - 10},
        {vx + 50, vy - 1, true, vx + 50, vy + 10},
    };
    for (const auto& c : cases) {
        auto* portal = w.create<Portal>(c.x, c.y);
        const auto arrows = sprites_named(g.frame(), "sprPortalindicator", DrawPass::world);
        ASSERT_EQ(arrows.size(), c.arrow ? 1u : 0u) << c.x << "," << c.y;
        if (c.arrow) {
            EXPECT_DOUBLE_EQ(arrows[0].x, c.ax);
            EXPECT_DOUBLE_EQ(arrows[0].y, c.ay);
        }
        // Each portal is removed before the next case, so the arrows counted belong to the one
        // just placed.
        portal->instance_destroy(false);
    }
}

TEST(TopCont, ReviveBarsCountTheWindowThenTheDrain) {
    DrawnGame g;
    Player& p = g.add_player();
    World& w = g.world();
    // The downed player lies 40 px to the right at the same height. The bar is then found by its
    // y, 19 px above, and its x tells that it belongs to the downed one and not to the player
    // standing.
    auto* down = w.create<Revive>(p.x + 40, p.y);
    down->alarm_[4] = 150;
    const DrawLog& window = g.frame();
    ASSERT_EQ(sprites_named(window, "sprFaintedBar", DrawPass::world).size(), 1u);
    const DrawCall* fill = nullptr;
    for (const DrawCall& d : window)
        if (d.kind == DrawCall::Kind::rectangle && d.pass == DrawPass::world && d.y == p.y - 19) fill = &d;
    ASSERT_NE(fill, nullptr);
    EXPECT_DOUBLE_EQ(fill->x, down->x - 14);
    // A full bar is 28 px for 300 frames, so 150 left would give 14. The alarm is read after the
    // frame and not taken as 150, because the step may have counted it down before the drawing.
    EXPECT_NEAR(fill->x2 - fill->x, 28 * down->alarm_[4] / 300, 1e-9) << "the share of the window left";
    EXPECT_NE(fill->colour, make_colour_rgb(255, 0, 0)) << "pulsing toward black";
    // The window's alarm is switched off before the drain's is set, so that one bar is expected.
    // The drain is measured over 30 frames: at 15 the fill would end at down->x - 2.
    down->alarm_[4] = -1;
    down->alarm_[5] = 15;
    int drain = 0;
    for (const DrawCall& d : g.frame())
        if (d.kind == DrawCall::Kind::rectangle && d.pass == DrawPass::world && d.y == p.y - 19) {
            ++drain;
            EXPECT_EQ(d.colour, make_colour_rgb(255, 0, 0));
            EXPECT_NEAR(d.x2, down->x - 16 + 28 * down->alarm_[5] / 30, 1e-9);
        }
    EXPECT_EQ(drain, 1);
}

TEST(TopCont, ThePauseCaptureIsTheFrameSoFarMadeOpaque) {
    DrawnGame g;
    g.add_player();
    UberCont& uc = g.uc();
    World& w = g.world();
    // Setting the flag asks for one capture. The next frame clears it again and leaves the index
    // of the new sprite in `pausespr`.
    uc.getpauseimg = 1;
    g.frame();
    EXPECT_EQ(uc.getpauseimg, 0);
    ASSERT_GE(uc.pausespr, 0);
    // The index is kept because the second capture puts another one in `pausespr`, and the old
    // sprite must then be looked up to see that it is gone.
    const int first = static_cast<int>(uc.pausespr);
    const Image* img = g.renderer.sprite_frame(first, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, static_cast<int>(w.view_w));
    EXPECT_EQ(img->h, static_cast<int>(w.view_h));
    // The opacity sits in the top byte of a pixel and must be full in each one, or whatever lies
    // behind the capture would show through when it is drawn.
    for (Pixel px : img->px)
        ASSERT_EQ(px >> 24, 0xFFu);
    uc.getpauseimg = 1;
    g.frame();
    EXPECT_FALSE(g.renderer.sprite_exists(first)) << "the previous capture is deleted";
    EXPECT_TRUE(g.renderer.sprite_exists(static_cast<int>(uc.pausespr)));
}

TEST(TopCont, TheRunModeBadgeAndTheRunHistoryToggleAtTheCampfire) {
    DrawnGame g;
    g.remove_players(); // as at the campfire
    World& w = g.world();
    UberCont& uc = g.uc();
    // Both run modes are on at once. The badge frame and the list opened below are expected to be
    // the weekly ones, so weekly goes before daily.
    uc.daily_run = 1, uc.weekly_run = 1;
    w.create<Menu>(0, 0);
    const DrawLog& log = g.frame();
    const auto badge = sprites_named(log, "sprPlayButtons");
    ASSERT_EQ(badge.size(), 3u) << "white over two black copies";
    // The third of the three draws is the white one on top, so it alone is checked for place and
    // frame.
    EXPECT_EQ(badge[2].frame, 2);
    EXPECT_DOUBLE_EQ(badge[2].x, w.gui_w / 2);
    EXPECT_DOUBLE_EQ(badge[2].y, w.gui_h / 2 - 48);
    EXPECT_TRUE(drew_text(log, "RUN HISTORY")) << "its colour code is read, not shown";
    EXPECT_FALSE(w.exists<DailyList>());
    g.gw.click(w.gui_w - 50, 10);
    ASSERT_TRUE(w.exists<DailyList>());
    EXPECT_EQ(w.first<DailyList>()->viewtype, "weekly");
    EXPECT_EQ(g.ears->plays("sndUiOpen"), 1);
    // The pointer is moved in a frame of its own. The log is then emptied by hand, so the texts
    // and sprites checked next come from a single frame with the pointer already on the toggle.
    g.gw.frame_with([&](InputState& in) { in.mouse_move(w.gui_w - 50, 10); });
    g.log.clear();
    g.gw.frame();
    EXPECT_TRUE(drew_text(g.log, "(WEEKLY)"));
    EXPECT_TRUE(sprites_named(g.log, "sprPlayButtons").empty()) << "not over the run history";
    const auto arrow = sprites_named(g.log, "sprLoadoutArrow");
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].frame, 1);
    EXPECT_EQ(arrow[0].colour, c_white) << "pointed";
    // A second click on the same spot closes the list, and the closing sound is expected once, as
    // the opening sound was.
    g.gw.click(w.gui_w - 50, 10);
    EXPECT_FALSE(w.exists<DailyList>());
    EXPECT_EQ(g.ears->plays("sndUiClose"), 1);
}

TEST(TopCont, PickedMutationsShowWhileTheSpiralTurnsBlinkingOnOddCounts) {
    DrawnGame g;
    g.remove_players(); // a player's step ends the spiral
    World& w = g.world();
    auto* line = w.create<SkillText>(0, 0);
    // The position is set after creation, since creating the line gives it a place of its own that
    // would overwrite an earlier one.
    line->x = 160, line->y = 100; // its creation stacks it under the screen's centre
    line->txt = "RHINO SKIN";
    EXPECT_FALSE(drew_text(g.frame(), "RHINO SKIN")) << "no spiral";
    g.hold_camera(); // a spiral ends itself once a level with its camera is ready
    w.create<SpiralCont>(0, 0);
    const DrawLog& shown = g.frame();
    const DrawCall* t = text_of(shown, "RHINO SKIN");
    ASSERT_NE(t, nullptr);
    // The log gives a text's corner and size, so half the size is added to reach the middle. One
    // pixel is allowed, as half of an odd size is no whole number.
    EXPECT_NEAR(t->x + t->w / 2, 160, 1) << "centred";
    EXPECT_NEAR(t->y + t->h / 2, 100, 1);
    // The drawing sees 3, an odd count, and leaves the line out although the spiral still turns.
    line->disappear = 4; // its step counts it down to 3 before the drawing
    EXPECT_FALSE(drew_text(g.frame(), "RHINO SKIN"));
}

TEST(SubTopCont, SortsTheBonesByHeightAndDropsPotsOffTheWallTops) {
    DrawnGame g;
    g.add_player();
    World& w = g.world();
    SubTopCont* layer = w.first<SubTopCont>();
    ASSERT_NE(layer, nullptr);
    // The level's own bones are cleared away so that the layer's list can be compared as a whole.
    // The loop runs over a snapshot because it destroys what it visits.
    for (Instance* b : w.snapshot(Bones::static_type()))
        b->instance_destroy(false);
    const double ys[] = {10100, 10020, 10060};
    std::vector<InstId> bones;
    for (double y : ys)
        bones.push_back(w.create<Bones>(10016, y)->id);
    auto* stray = w.create<TopPot>(20000, 20000); // on no wall-top tile
    // The id is noted beforehand, as the pot itself must not be touched once the layer has removed
    // it.
    const InstId stray_id = stray->id;
    // An alarm of 1 goes off in the very next frame. It must then stand at 30, which shows that
    // the sorting and cleaning set themselves up to run again.
    layer->alarm_[0] = 1;
    g.frame();
    // The heights 10100, 10020 and 10060 in ascending order are the second, third and first bones
    // created.
    const std::vector<InstId> sorted{bones[1], bones[2], bones[0]};
    EXPECT_EQ(layer->bones, sorted);
    EXPECT_EQ(w.find(stray_id), nullptr) << "better walls are on by default";
    EXPECT_DOUBLE_EQ(layer->alarm_[0], 30);
}

TEST(SubTopCont, DrawsTrimmedOutlinesAndWallTopsAndNothingDuringGeneration) {
    DrawnGame g;
    g.add_player();
    World& w = g.world();
    const DrawLog& log = g.frame();
    const Wall* wall = nullptr;
    // The first wall near the view that has both an outline and a top sprite is taken; `!wall`
    // keeps later ones from replacing it. A wall lacking either could not satisfy both checks
    // below.
    for (InstId id : run_globals(w).lisUpdateWalls)
        if (const Wall* c = w.find_as<Wall>(id); !wall && c && c->outspr >= 0 && c->topspr >= 0) wall = c;
    ASSERT_NE(wall, nullptr) << "walls near the view";
    bool outline = false, top = false;
    for (const DrawCall& d : log) {
        if (d.pass != DrawPass::world || d.kind != DrawCall::Kind::sprite) continue;
        // A trimmed outline is moved by as much as is cut from its left and top, so what remains
        // stays where the whole sprite would have it. With `l` at 4 the part starts at column 4
        // and is drawn at wall->x.
        if (d.x == wall->x - 4 + wall->l && d.y == wall->y - 12 + wall->r && d.part_w == wall->w &&
            d.part_h == wall->h && d.part_left == wall->l && d.part_top == wall->r)
            outline = true;
        if (d.x == wall->x && d.y == wall->y - 8 &&
            d.sprite == g.sprites.get(static_cast<int>(wall->topspr))->name)
            top = true;
    }
    EXPECT_TRUE(outline);
    EXPECT_TRUE(top);
    // The next level's generation: the layer draws nothing meanwhile.
    w.create<GenCont>(0, 0);
    // The same wall is looked for again at the place of its top, 8 px above it, where no world
    // sprite may be drawn while a generator exists.
    const DrawLog& during = g.frame();
    for (const DrawCall& d : during)
        if (d.kind == DrawCall::Kind::sprite && d.pass == DrawPass::world)
            EXPECT_FALSE(d.y == wall->y - 8 && d.x == wall->x) << d.sprite;
}

} // namespace
} // namespace hvx::test
