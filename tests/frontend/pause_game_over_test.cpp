// The pause screen's buttons and the game-over screen: layouts per run
// kind, the saving tip, leaving the pause, the verdicts and the slide-in.
#include "bosses/scene_kinds.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "frontend/game_over.h"
#include "frontend/pause_button.h"
#include "run/game_cont.h"
#include "support/rendered_game.h"

#include "frontend/menu_options.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// Boots a game with the shipped sprites and no renderer, builds the pause or game-over screen
// directly and looks at the buttons that stand in the world. Presses are mostly made by calling
// leftReleased() on a button; the pointer test goes through real input frames instead. kinds() and
// find_kind() read the world anew at each call, which matters because a press may replace the
// whole set of buttons.
struct Booted {
    TempDir dir;
    GameWorld gw{dir.path().string()};
    Booted() {
        gw.use_shipped_sprites();
        gw.start();
        gw.frame();
    }
    World& w() { return gw.world; }
    UberCont& uc() { return *gw.uc(); }
};

// Keeps the order in which with() visits the buttons, and the tests compare whole lists, so a
// changed order of creation can fail them too.
std::vector<PauseButtonKind> kinds(World& w) {
    std::vector<PauseButtonKind> out;
    w.with<PauseButton>([&](PauseButton& b) { out.push_back(b.kind()); });
    return out;
}

// Gives the first button of the kind, or null if there is none. Callers use the result at once, so
// the kind has to be on the screen.
PauseButton* find_kind(World& w, PauseButtonKind k) {
    PauseButton* hit = nullptr;
    w.with<PauseButton>([&](PauseButton& b) {
        if (!hit && b.kind() == k) hit = &b;
    });
    return hit;
}

} // namespace

TEST(PauseButtons, LayoutPerRunKind) {
    using K = PauseButtonKind;
    struct Case {
        const char* name;
        double daily, weekly;
        std::vector<K> want;
    };
    // A weekly run has the daily flag set as well, yet it keeps RETRY; a check of the daily flag
    // alone would take the button away.
    const Case cases[] = {
        {"normal", 0, 0, {K::settings, K::resume, K::menu, K::retry}},
        {"daily", 1, 0, {K::settings, K::resume, K::menu}},
        {"weekly", 1, 1, {K::settings, K::resume, K::menu, K::retry}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Booted b;
        b.uc().daily_run = c.daily;
        b.uc().weekly_run = c.weekly;
        scrMakePauseButtons(b.w());
        EXPECT_EQ(kinds(b.w()), c.want);
        const PauseButton* settings = find_kind(b.w(), K::settings);
        // Measured from the view's corner, since buttons stand at room positions: in a view 320
        // wide the button is at 252.
        EXPECT_EQ(settings->x - b.w().view_x, b.w().view_w - 68);
        EXPECT_EQ(settings->y - b.w().view_y, b.w().view_h - 64);
        EXPECT_TRUE(settings->available());
    }
}

TEST(PauseButtons, SettingsOpensTheSettingsScreenInPlaceOfTheButtons) {
    Booted b;
    scrMakePauseButtons(b.w());
    find_kind(b.w(), PauseButtonKind::settings)->leftReleased();
    EXPECT_TRUE(b.w().exists<MenuOptions>());
    EXPECT_TRUE(kinds(b.w()).empty());
}

TEST(PauseButtons, TheSavingTipShowsUntilTheNextRunAfterMenuWasPressed) {
    Booted b;
    EXPECT_TRUE(saving_tip_shows(b.w())) << "never asked yet";
    scrMakePauseButtons(b.w());
    find_kind(b.w(), PauseButtonKind::menu)->leftReleased();
    EXPECT_EQ(kinds(b.w()),
              (std::vector<PauseButtonKind>{PauseButtonKind::back, PauseButtonKind::confirm_menu}));
    // The fallback here is 0, so reading -1 proves that the press on MENU wrote it.
    EXPECT_EQ(save_get_num(b.w(), "etc", "saving_tip", 0), -1);
    EXPECT_TRUE(saving_tip_shows(b.w())) << "in the run in which MENU was pressed";
    find_kind(b.w(), PauseButtonKind::back)->leftReleased();
    EXPECT_EQ(kinds(b.w()).size(), 4u);
    // The tip shows with nothing stored and still shows at -1; the new GameCont is what ends it.
    b.w().create<GameCont>(0, 0); // the next run
    EXPECT_FALSE(saving_tip_shows(b.w()));
}

TEST(PauseButtons, ContinueClearsTheFirePressAndTheFrozenPicture) {
    Booted b;
    b.uc().paused = 1;
    // There is no frozen picture in this test, so leaving the pause has to work with -1 as well.
    b.uc().pausespr = -1;
    KeyCont& k = b.gw.g()._KeyCont;
    k.press_fire[0] = 1; // the resuming tap, on the fire side
    scrMakePauseButtons(b.w());
    find_kind(b.w(), PauseButtonKind::resume)->leftReleased();
    EXPECT_EQ(k.press_fire[0], 0) << "the tap that resumed does not fire";
    EXPECT_EQ(b.uc().paused, 0);
    EXPECT_FALSE(b.w().exists<PauseButton>());
}

TEST(PauseButtons, APointerOverAButtonLightsIt) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.use_shipped_sprites();
    gw.start();
    gw.frame();
    scrMakePauseButtons(gw.world);
    PauseButton* menu = find_kind(gw.world, PauseButtonKind::menu);
    // Input takes view pixels and buttons stand at room positions, so the view's corner is taken
    // off.
    gw.frame_with(
        [&](InputState& in) { in.mouse_move(menu->x - gw.world.view_x, menu->y - gw.world.view_y); });
    EXPECT_EQ(menu->clicked, 1);
    EXPECT_EQ(menu->light, 1);
    gw.frame_with([](InputState& in) { in.mouse_move(0, 0); });
    EXPECT_EQ(menu->clicked, 0);
    // Pressed on MENU and released elsewhere: nothing happens.
    gw.frame_with([&](InputState& in) {
        in.mouse_move(menu->x - gw.world.view_x, menu->y - gw.world.view_y);
        in.mouse_down(mb::left);
    });
    gw.frame_with([](InputState& in) {
        in.mouse_move(0, 0);
        in.mouse_up(mb::left);
    });
    // A press that counted would have put the two buttons of the confirmation here, so four
    // buttons mean that nothing was triggered.
    EXPECT_EQ(kinds(gw.world).size(), 4u);
}

TEST(GameOver, Verdicts) {
    struct Case {
        double area, subarea, loops, win;
        bool cinematic;
        const char* want;
    };
    // At 7-3 the loop count decides first: one loop gives "continues" even with a win. Without
    // loops, a win there reads as "almost" unless the cinematic flag is set. At 106-3 the win
    // alone is enough, and without it the plain verdict returns.
    const Case cases[] = {
        {1, 1, 0, 0, false, "YOU DID NOT REACH THE HALVORAX"},
        {7, 2, 0, 0, false, "YOU DID NOT REACH THE HALVORAX"},
        {7, 3, 0, 0, false, "YOU ALMOST REACHED THE HALVORAX"},
        {7, 3, 1, 0, false, "THE STRUGGLE CONTINUES"},
        {3, 1, 2, 0, false, "THE STRUGGLE CONTINUES"},
        {7, 3, 0, 1, true, "YOU HAVE REACHED THE HALVORAX"},
        {7, 3, 0, 1, false, "YOU ALMOST REACHED THE HALVORAX"},
        {7, 3, 1, 1, false, "THE STRUGGLE CONTINUES"},
        {106, 3, 0, 1, false, "THE STRUGGLE IS OVER"},
        {106, 3, 0, 0, false, "YOU DID NOT REACH THE HALVORAX"},
    };
    for (const Case& c : cases) {
        GameCont gc;
        gc.area = c.area, gc.subarea = c.subarea, gc.loops = c.loops, gc.win = c.win;
        EXPECT_STREQ(game_over_verdict(&gc, c.cinematic), c.want)
            << c.area << "-" << c.subarea << " loops " << c.loops << " win " << c.win << " cinematic "
            << c.cinematic;
    }
    // With no GameCont at all the plain verdict is given.
    EXPECT_STREQ(game_over_verdict(nullptr, false), "YOU DID NOT REACH THE HALVORAX");
}

TEST(GameOver, ButtonsSlideInOverFourFramesAndActAtOnce) {
    Booted b;
    // Written beforehand, so that its absence further down proves it was deleted.
    write_file(b.dir.file("gamestate.dat"), "x");
    // The GameCont needs its area before the GameOver is created: the verdict is read right after
    // creation, with no frame in between.
    auto* gc = b.w().create<GameCont>(0, 0);
    gc->area = 7, gc->subarea = 3;
    auto* over = b.w().create<GameOver>(b.w().view_x, b.w().view_y);
    EXPECT_EQ(over->text, "YOU ALMOST REACHED THE HALVORAX");
    EXPECT_FALSE(std::filesystem::exists(b.dir.file("gamestate.dat")))
        << "a finished run cannot be continued";
    EXPECT_EQ(kinds(b.w()), (std::vector<PauseButtonKind>{PauseButtonKind::menu, PauseButtonKind::retry}));
    const double cy = b.w().view_y + b.w().view_h / 2;
    int frames = 0;
    // The limit of 10 keeps a slide that does not end from hanging the test; it then fails on the
    // count instead.
    while (over->offsety > 0 && frames < 10)
        b.gw.frame(), ++frames;
    EXPECT_EQ(frames, 4);
    // Read once offsety has reached 0, so these are the resting places, 58 and 90 px below the
    // middle of the view.
    EXPECT_EQ(find_kind(b.w(), PauseButtonKind::menu)->y, cy + 58);
    EXPECT_EQ(find_kind(b.w(), PauseButtonKind::retry)->y, cy + 90);

    find_kind(b.w(), PauseButtonKind::retry)->leftReleased();
    EXPECT_EQ(b.uc().want_restart, 1) << "no confirmation on the game-over screen";
}

TEST(GameOver, ADailyRunOffersItsResultsAndMenu) {
    // The daily flag is set in both rounds. With the weekly flag as well, the results button is
    // gone and the second button is RETRY in place of MENU.
    for (double weekly : {0.0, 1.0}) {
        Booted b;
        b.uc().daily_run = 1;
        b.uc().weekly_run = weekly;
        b.w().create<GameOver>(0, 0);
        std::vector<PauseButton*> buttons;
        b.w().with<PauseButton>([&](PauseButton& p) { buttons.push_back(&p); });
        // An ASSERT, because the lines below index both buttons.
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->is_results(), weekly == 0);
        EXPECT_EQ(buttons[1]->kind(), weekly == 0 ? PauseButtonKind::menu : PauseButtonKind::retry);
        if (weekly == 0) {
            buttons[0]->leftReleased();
            EXPECT_EQ(b.uc().want_menu2, 1);
            EXPECT_EQ(b.uc().show_results, 1) << "the run ends into the run history";
        }
    }
}

namespace {

// The box a sprite's frame covers when drawn with its origin at (x, y).
struct PlateBox {
    double l, t, r, b;
};
// The origin is the point of the sprite that lands on (x, y). A 96 by 24 sprite with its origin at
// 48, 12, drawn at (100, 50), covers 52 to 148 across and 38 to 62 down.
PlateBox box_of(const World& w, const std::string& sprite, double x, double y) {
    const SpriteInfo& s = *w.sprites->get(w.sprites->find(sprite));
    return {x - s.xorigin, y - s.yorigin, x - s.xorigin + s.width, y - s.yorigin + s.height};
}

} // namespace

// Every button of the pause screen and of its two confirmations stands
// whole inside the view, on the narrowest view and a wide one.
TEST(PauseButtons, EveryButtonLiesInsideTheView) {
    for (double width : {320.0, 427.0}) {
        Booted b;
        // Set before the buttons are made, since their places are worked out from the view's size.
        b.w().view_w = width;
        auto check = [&](const char* screen) {
            b.w().with<PauseButton>([&](PauseButton& p) {
                const PlateBox k = box_of(b.w(), "sprPauseButtons", p.x - b.w().view_x, p.y - b.w().view_y);
                EXPECT_GE(k.l, 0) << screen << " kind " << static_cast<int>(p.kind()) << " at width " << width;
                EXPECT_LE(k.r, width) << screen << " kind " << static_cast<int>(p.kind()) << " at width " << width;
                EXPECT_GE(k.t, 0) << screen;
                EXPECT_LE(k.b, b.w().view_h) << screen;
            });
        };
        scrMakePauseButtons(b.w());
        check("pause");
        for (PauseButtonKind k : {PauseButtonKind::menu, PauseButtonKind::retry}) {
            scrMakePauseButtons(b.w());
            find_kind(b.w(), k)->leftReleased();
            check(k == PauseButtonKind::menu ? "menu confirmation" : "restart confirmation");
            // Clears the confirmation away, so that the next round and its check do not meet
            // buttons left over from this one.
            b.w().with<PauseButton>([](PauseButton& p) { p.instance_destroy(); });
        }
    }
}

// The killed-by plate stands clear of the route map's plates beside it.
TEST(GameOver, TheKilledByPlateLeavesTheKillCountClear) {
    RenderedGame g;
    DrawLog log;
    g.renderer.set_draw_log(&log);
    auto* gc = g.w().create<GameCont>(0, 0);
    gc->kills = 123;
    auto* over = g.w().create<GameOver>(g.w().view_x, g.w().view_y);
    while (over->offsety > 0) g.gw.frame();
    // The frames of the slide are dropped and a single one is drawn, so each plate is in the log
    // once and at its resting place.
    log.clear();
    g.gw.frame();
    std::vector<PlateBox> plates;
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::sprite && c.sprite == "sprScoreSplat") plates.push_back(box_of(g.w(), c.sprite, c.x, c.y));
    ASSERT_EQ(plates.size(), 3u) << "the route's two and the killed-by one";
    for (std::size_t i = 0; i < plates.size(); ++i)
        for (std::size_t j = i + 1; j < plates.size(); ++j) {
            const PlateBox &a = plates[i], &o = plates[j];
            // Two boxes are apart if they are separated along at least one axis. Touching edges
            // count as apart: a plate ending at 20 and one starting at 20 pass, while an overlap
            // of one pixel fails.
            const bool apart = a.r <= o.l || o.r <= a.l || a.b <= o.t || o.b <= a.t;
            EXPECT_TRUE(apart) << "plates " << i << " and " << j << " overlap";
        }
}
