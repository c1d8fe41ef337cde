// The title's drop-in and press, the main menu's buttons, QUIT and the back
// button from every screen, in booted games.
#include "coop/coop_menu.h"
#include "frontend/back_button.h"
#include "core/save.h"
#include "engine/audio/audio.h"
#include "frontend/back_button.h"
#include "frontend/char_select.h"
#include "frontend/daily_list.h"
#include "frontend/logo.h"
#include "frontend/menu_fixture.h"
#include "frontend/menu_gen.h"
#include "frontend/pause_button.h"
#include "modding/console.h"
#include "render/mus_cont.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "world/spiral_pieces.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// A title made the way the splash cards end: the frames it takes to change.
struct TitleRun {
    // The fixture boots the whole game at its main menu; the title has to be put in its place by
    // hand.
    MenuWorld m;
    Logo* logo = nullptr;
    // Takes away the menu the fixture shows and puts a Logo in its place, so a test counts the
    // title's frames from its creation.
    TitleRun() {
        remove_main_menu(m.w());
        logo = m.w().create<Logo>(160, 120);
    }
    // A press costs two frames, one with the button going down and one with it coming up, so
    // callers must count both when they reason about timing.
    void press() {
        m.gw.frame_with([](InputState& in) { in.mouse_down(mb::left); });
        m.gw.frame_with([](InputState& in) { in.mouse_up(mb::left); });
    }
};

} // namespace

// Steps one frame at a time and notes the first frame at which each image is reached; the -1 start
// value keeps later frames from overwriting it. The loop runs to 70, ten frames past the expected
// end, so a late title still reports its real number.
TEST(Title, DropsInFrameOneAtThirtyAndAllEightBySixty) {
    TitleRun t;
    int first = -1, last = -1;
    for (int f = 1; f <= 70 && t.logo->exists(); ++f) {
        t.m.gw.frame();
        if (first < 0 && t.logo->image_index >= 1) first = f;
        if (last < 0 && t.logo->image_index >= Logo::kLastFrame) last = f;
    }
    EXPECT_EQ(first, 30);
    EXPECT_EQ(last, 60);
    // An alarm of -1 is one that is not set, so nothing is left to move the title on by itself.
    EXPECT_EQ(t.logo->alarm_[0], -1) << "no step after the last frame";
    EXPECT_FALSE(t.m.w().exists<MainMenuButton>()) << "the menu waits for a press";
}

// Five frames and the two of the press make seven. Left alone, the title would change at frame 30,
// 23 frames later, so a wait of at most ten can only come from the shortened alarm.
TEST(Title, APressAtFrameZeroCutsTheWaitToTenFrames) {
    TitleRun t;
    t.m.gw.frames(5);
    t.press(); // pressed on the first of these frames
    EXPECT_LE(t.logo->alarm_[0], 10);
    EXPECT_EQ(t.logo->image_index, 0);
    EXPECT_TRUE(t.logo->visible);
    const int took = t.m.gw.until([&] { return t.logo->image_index >= 1; }, 40);
    EXPECT_LE(took, 10);
    // The same press has a second meaning once the image is at 1 or beyond: it hides the title
    // instead of shortening the wait.
    t.press();
    EXPECT_FALSE(t.logo->visible) << "from frame 1 a press hides the title";
}

TEST(Title, APressFromFrameOneRevealsTheMenuTwoFramesLaterAndStopsTheLoop) {
    TitleRun t;
    // The game gets a loopback audio of its own here, with one sound in its table under id 1, the
    // id that is_playing is asked about below.
    Audio audio(AudioOutput::Loopback);
    use_sounds(audio, "sndLogoLoop 1 interface\n");
    t.m.w().audio = &audio;
    t.m.gw.until([&] { return t.logo->image_index >= Logo::kLastFrame; }, 80);
    EXPECT_TRUE(audio.is_playing(1)) << "the finished title loops its sound";
    // Down and up are sent as separate frames here instead of through press(), so that the absence
    // of the menu can be checked after each. It comes on the frame after the release.
    t.m.gw.frame_with([](InputState& in) { in.mouse_down(mb::left); });
    EXPECT_FALSE(t.m.w().exists<MainMenuButton>());
    t.m.gw.frame_with([](InputState& in) { in.mouse_up(mb::left); });
    EXPECT_FALSE(t.m.w().exists<MainMenuButton>());
    t.m.gw.frame();
    EXPECT_EQ(t.m.w().count<MainMenuButton>(), 5);
    EXPECT_FALSE(t.m.w().exists<Logo>());
    EXPECT_FALSE(audio.is_playing(1));
    // audio was declared after t and is destroyed before it, so the world must let go of the
    // pointer first or it would be left dangling during its own teardown.
    t.m.w().audio = nullptr;
}

TEST(MainMenu, FiveButtonsLandOneAfterAnotherAndActOnlyOnceWithinFourPixels) {
    MenuWorld m;
    std::vector<double> ys, hovers;
    // Heights are taken relative to the view, so the expected values hold wherever the view stands
    // in the room.
    m.w().with<MainMenuButton>([&](MainMenuButton& b) {
        ys.push_back(b.y - m.w().view_y);
        hovers.push_back(b.hover);
    });
    // Stacked 24 px apart from 48 px above the centre; each drops from higher up.
    EXPECT_EQ(ys, (std::vector<double>{72, 96, 120, 144, 168}));
    ASSERT_EQ(hovers.size(), 5u);
    // A larger hover means a longer way to fall, so strictly rising values are what makes the
    // buttons land one after another.
    for (std::size_t i = 1; i < hovers.size(); ++i)
        EXPECT_GT(hovers[i], hovers[i - 1]);

    // leftReleased is called directly, with no frame run in between, so the hover set here is the
    // one the button tests. 6 is refused and 4 accepted, which makes the limit inclusive. The
    // reference must not be used after the second call, which removes the buttons.
    MainMenuButton& play = *m.menu_button(MainMenuChoice::play);
    play.hover = 6; // not landed yet
    play.leftReleased();
    EXPECT_TRUE(m.w().exists<MainMenuButton>()) << "a press above 4 px is ignored";
    play.hover = 4;
    play.leftReleased();
    EXPECT_FALSE(m.w().exists<MainMenuButton>()) << "PLAY acts within 4 px";
}

TEST(MainMenu, EveryScreenOfTheMenuIsThere) {
    MenuWorld m;
    m.land();
    for (MainMenuChoice c : {MainMenuChoice::coop, MainMenuChoice::settings, MainMenuChoice::stats})
        EXPECT_EQ(m.menu_button(c)->available, 1) << static_cast<int>(c);
    const auto* ach = m.w().first<ButtonAchievements>();
    ASSERT_NE(ach, nullptr);
    EXPECT_EQ(ach->available, 1);
    EXPECT_FALSE(m.w().exists<ButtonDiscord>()) << "no invite link, no button";
}

TEST(MainMenu, CoopOpensTheLobby) {
    MenuWorld m;
    // The buttons must have come down before the click, since one still more than 4 px up ignores
    // it.
    m.land();
    MainMenuButton* b = m.menu_button(MainMenuChoice::coop);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->available, 1);
    m.click(*b);
    EXPECT_TRUE(m.w().exists<CoopMenu>());
    EXPECT_TRUE(m.w().exists<BackButton>());
    EXPECT_FALSE(m.w().exists<MainMenuButton>());
}

TEST(MainMenu, TheInviteButtonOpensTheConfiguredLink) {
    MenuWorld m(kVeteranSave, false, [](Game& g) { g.remote.invite_link = "https://chat.example/invite"; });
    // The link is read from the settings at start-up: set it for the menu shown now.
    game(m.w()).remote.invite_link = "https://chat.example/invite";
    // The menu already on screen was built before the link was set above, so it is taken down and
    // built again to get its invite button.
    remove_main_menu(m.w());
    show_main_menu(m.w());
    m.gw.frame();
    auto* discord = m.w().first<ButtonDiscord>();
    ASSERT_NE(discord, nullptr);
    EXPECT_EQ(discord->x, m.w().view_x + m.w().view_w - 64);
    EXPECT_EQ(discord->y, m.w().view_y + m.w().view_h - 16);
    m.click(*discord);
    // The host keeps a list of the links it was asked to open; comparing the whole list also shows
    // that one click opens the link once.
    EXPECT_EQ(m.gw.host.opened, (std::vector<std::string>{"https://chat.example/invite"}));
}

TEST(MainMenu, QuitWritesTheSaveThenEndsTheProgram) {
    MenuWorld m;
    m.land();
    // This changes the save's map in memory. Finding the value in the file afterwards proves that
    // QUIT wrote it, under the group and the key joined by an underscore.
    save_set_val(m.w(), "etc", "probe", 42);
    m.click(*m.menu_button(MainMenuChoice::quit));
    // Quitting raises a flag and returns, so the test can go on to read the file.
    EXPECT_TRUE(m.gw.g().want_exit);
    const auto saved = value_parse(read_file(m.dir.file("Halvorax.sav")));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["etc_probe"], 42) << "the map reached the file as at a room end";
}

// ---------------------------------------------------------------- back

namespace {

enum class Screen { run_modes, campfire, campfire_with_history, history, pause };

// One row of the table: where the player starts and what must be on screen one frame after the
// back button is pressed.
struct BackCase {
    const char* name;
    Screen from;
    bool menu_after; // the main menu shows
    bool back_after; // the back button is still there
    bool campfire_after;
};

// A failed ASSERT in here returns from this helper alone, and the calling test carries on. That is
// why FromEachScreen checks its back button again before using it.
void open(MenuWorld& m, Screen s) {
    switch (s) {
    case Screen::run_modes:
        m.land();
        m.click(*m.menu_button(MainMenuChoice::play));
        ASSERT_TRUE(m.w().exists<PlayButton>());
        break;
    case Screen::campfire:
    case Screen::campfire_with_history:
        m.to_campfire();
        ASSERT_TRUE(m.w().exists<Menu>());
        if (s == Screen::campfire_with_history) m.w().create<DailyList>(0, 0);
        break;
    // This screen and the pause are assembled from their objects, without the path a player takes
    // to them, so the back button has to be created by hand too.
    case Screen::history:
        remove_main_menu(m.w());
        m.w().create<DailyList>(0, 0);
        m.w().create<BackButton>(0, 0);
        break;
    case Screen::pause:
        remove_main_menu(m.w());
        scrMakePauseButtons(m.w());
        m.w().create<BackButton>(0, 0);
        break;
    }
}

} // namespace

TEST(BackButton, FromEachScreen) {
    const BackCase cases[] = {
        {"run modes", Screen::run_modes, true, false, false},
        {"campfire", Screen::campfire, true, false, false},
        {"campfire with the run history", Screen::campfire_with_history, true, false, false},
        {"run history", Screen::history, true, false, false},
        {"pause", Screen::pause, false, false, false},
    };
    // Each row boots its own game, so nothing one screen leaves behind can reach the next.
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld m;
        open(m, c.from);
        BackButton* back = m.w().first<BackButton>();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->x, m.w().view_x + 2);
        back->press();
        m.gw.frame();
        // Five is the full main menu. The pause is the one row that expects none: there the back
        // button goes away and the pause buttons remain.
        EXPECT_EQ(m.w().count<MainMenuButton>(), c.menu_after ? 5 : 0);
        EXPECT_EQ(m.w().exists<BackButton>(), c.back_after);
        EXPECT_EQ(m.w().exists<Menu>(), c.campfire_after);
        EXPECT_FALSE(m.w().exists<PlayButton>());
        EXPECT_FALSE(m.w().exists<DailyList>());
        EXPECT_EQ(m.w().exists<PauseButton>(), c.from == Screen::pause) << "pause buttons stay";
    }
}

TEST(BackButton, LeavingTheCampfireKeepsOnlyTheMusicTheControllerAndTheConsole) {
    MenuWorld m;
    m.w().create<Console>(0, 0);
    m.to_campfire();
    ASSERT_TRUE(m.w().exists<GameCont>());
    // Set so that the check for 0 at the end has something to see cleared.
    m.uc().daily_run = 1;
    // The id is kept to tell the same controller from a new one; its name in the set below would
    // look alike in both cases.
    const double music = m.w().first<MusCont>()->id;
    m.w().first<BackButton>()->press();
    std::set<std::string> kinds;
    // Instances already destroyed are skipped, as no frame runs between the press and this check.
    // The set folds equal names together, so the five menu buttons count as one entry.
    for (Instance* i : m.w().snapshot(m.w().all()))
        if (i->exists() && !i->is<Spiral>() && !i->is<SpiralDebris>()) kinds.insert(i->object_name()); // the tunnel's pieces
    EXPECT_EQ(kinds, (std::set<std::string>{"UberCont", "MusCont", "Console", "MainMenuButton",
                                            "ButtonAchievements", "SpiralCont"}));
    EXPECT_EQ(m.w().first<MusCont>()->id, music) << "the music controller is kept, restarted";
    EXPECT_EQ(m.uc().daily_run, 0);
    EXPECT_TRUE(m.uc().playerinstances.empty());
}

TEST(BackButton, TheGamepadsCancelButtonPressesIt) {
    MenuWorld m;
    open(m, Screen::run_modes);
    // Connecting the pad and pressing its button arrive in the same frame, and the press must
    // already count.
    m.gw.frame_with([](InputState& in) {
        in.pad_connect(true);
        in.pad_down(gp::face2);
    });
    EXPECT_FALSE(m.w().exists<PlayButton>());
    EXPECT_EQ(m.w().count<MainMenuButton>(), 5);
}
