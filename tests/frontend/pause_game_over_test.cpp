// The pause screen's buttons and the game-over screen: layouts per run
// kind, the saving tip, leaving the pause, the verdicts and the slide-in.
#include "bosses/scene_kinds.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "frontend/game_over.h"
#include "frontend/pause_button.h"
#include "run/game_cont.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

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

std::vector<PauseButtonKind> kinds(World& w) {
    std::vector<PauseButtonKind> out;
    w.with<PauseButton>([&](PauseButton& b) { out.push_back(b.kind()); });
    return out;
}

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
        EXPECT_EQ(settings->x - b.w().view_x, b.w().view_w - 68);
        EXPECT_EQ(settings->y - b.w().view_y, b.w().view_h - 64);
        EXPECT_FALSE(settings->available()) << "the settings screen comes later";
    }
}

TEST(PauseButtons, SettingsIgnoresPressesUntilItsScreenExists) {
    Booted b;
    scrMakePauseButtons(b.w());
    find_kind(b.w(), PauseButtonKind::settings)->leftReleased();
    EXPECT_EQ(kinds(b.w()).size(), 4u) << "never an empty pause";
}

TEST(PauseButtons, TheSavingTipShowsUntilTheNextRunAfterMenuWasPressed) {
    Booted b;
    EXPECT_TRUE(saving_tip_shows(b.w())) << "never asked yet";
    scrMakePauseButtons(b.w());
    find_kind(b.w(), PauseButtonKind::menu)->leftReleased();
    EXPECT_EQ(kinds(b.w()),
              (std::vector<PauseButtonKind>{PauseButtonKind::back, PauseButtonKind::confirm_menu}));
    EXPECT_EQ(save_get_num(b.w(), "etc", "saving_tip", 0), -1);
    EXPECT_TRUE(saving_tip_shows(b.w())) << "in the run in which MENU was pressed";
    find_kind(b.w(), PauseButtonKind::back)->leftReleased();
    EXPECT_EQ(kinds(b.w()).size(), 4u);
    b.w().create<GameCont>(0, 0); // the next run
    EXPECT_FALSE(saving_tip_shows(b.w()));
}

TEST(PauseButtons, ContinueClearsTheFirePressAndTheFrozenPicture) {
    Booted b;
    b.uc().paused = 1;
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
    EXPECT_EQ(kinds(gw.world).size(), 4u);
}

TEST(GameOver, Verdicts) {
    struct Case {
        double area, subarea, loops, win;
        bool cinematic;
        const char* want;
    };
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
    EXPECT_STREQ(game_over_verdict(nullptr, false), "YOU DID NOT REACH THE HALVORAX");
}

TEST(GameOver, ButtonsSlideInOverFourFramesAndActAtOnce) {
    Booted b;
    write_file(b.dir.file("gamestate.dat"), "x");
    auto* gc = b.w().create<GameCont>(0, 0);
    gc->area = 7, gc->subarea = 3;
    auto* over = b.w().create<GameOver>(b.w().view_x, b.w().view_y);
    EXPECT_EQ(over->text, "YOU ALMOST REACHED THE HALVORAX");
    EXPECT_FALSE(std::filesystem::exists(b.dir.file("gamestate.dat")))
        << "a finished run cannot be continued";
    EXPECT_EQ(kinds(b.w()), (std::vector<PauseButtonKind>{PauseButtonKind::menu, PauseButtonKind::retry}));
    const double cy = b.w().view_y + b.w().view_h / 2;
    int frames = 0;
    while (over->offsety > 0 && frames < 10)
        b.gw.frame(), ++frames;
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(find_kind(b.w(), PauseButtonKind::menu)->y, cy + 58);
    EXPECT_EQ(find_kind(b.w(), PauseButtonKind::retry)->y, cy + 90);

    find_kind(b.w(), PauseButtonKind::retry)->leftReleased();
    EXPECT_EQ(b.uc().want_restart, 1) << "no confirmation on the game-over screen";
}

TEST(GameOver, ADailyRunOffersItsResultsAndMenu) {
    for (double weekly : {0.0, 1.0}) {
        Booted b;
        b.uc().daily_run = 1;
        b.uc().weekly_run = weekly;
        b.w().create<GameOver>(0, 0);
        std::vector<PauseButton*> buttons;
        b.w().with<PauseButton>([&](PauseButton& p) { buttons.push_back(&p); });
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
