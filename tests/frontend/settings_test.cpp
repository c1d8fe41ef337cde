// The settings screen from the main menu: the press guard, each kind of
// entry storing and applying its option, the nickname dialog, the
// resource-pack notice, the screen inside a run, RESET OPTIONS, ERASE
// PROGRESS and the control remapping.
#include "core/gpad_bindings.h"
#include "core/save.h"
#include "engine/os/dialogs.h"
#include "engine/os/services.h"
#include "flow/services_host.h"
#include "frontend/back_button.h"
#include "frontend/logo.h"
#include "frontend/menu_fixture.h"
#include "frontend/menu_options.h"
#include "frontend/menu_options.h"
#include "frontend/pause_button.h"
#include "player/touch_controls.h"
#include "render/spiral_cont.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hvx;
using namespace hvx::test;

namespace {

// Drives the settings screen by simulated input. Construction walks the way a player does: land on
// the main menu, press its settings button, wait six frames until the rows take clicks, then spend
// the one press the guard swallows. A test can therefore start with open() on any page and have
// its first click count. Pass a save as JSON text to preset options; its flat keys join section
// and name with an underscore, so "options_music" is read back as saved("options", "music").
struct Settings {
    MenuWorld mw;
    explicit Settings(const std::string& save = kVeteranSave) : mw(save) {
        mw.land();
        mw.click(*mw.menu_button(MainMenuChoice::settings));
        mw.gw.frames(6); // clickable
        arm();
    }
    // Looks the screen up anew on each call and dereferences without a check, so it may only be
    // used while the screen exists, not after the back step that closes it.
    MenuOptions& screen() { return *mw.w().first<MenuOptions>(); }
    // The first press only clears the guard.
    void arm() { mw.gw.click(1, mw.w().gui_h - 1); }
    // Asks the screen for the row's place at the moment of the click, so i counts rows of
    // whichever page is showing now.
    void click_row(int i) {
        const RowPlace p = screen().row_place(i);
        mw.gw.click(p.x, p.y);
    }
    // Finds the root row by the category number stored in its value, not by its label, so renaming
    // a root entry breaks nothing here. The ASSERTs leave only this helper when they fail; the
    // calling test carries on with the wrong page open.
    void open(OptionsCategory page) {
        int row = -1;
        for (std::size_t i = 0; i < screen().options[0].size(); ++i)
            if (value_number(screen().options[0][i].value) == static_cast<double>(page)) row = static_cast<int>(i);
        ASSERT_GE(row, 0);
        click_row(row);
        ASSERT_EQ(screen().category, static_cast<double>(page));
    }
    // Searches the current page by exact label and gives -1 when no row has it. Labels can change
    // with the option's state, so look a row up again after a click rather than keeping the old
    // answer.
    int row_named(const std::string& name) {
        for (std::size_t i = 0; i < screen().page().size(); ++i)
            if (screen().page()[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // With nullptr as the fallback, a key that is not in the save compares equal to
    // Value(nullptr), which keeps "never stored" apart from a stored 0.
    Value saved(const char* section, const char* name) { return save_get_val(mw.w(), section, name, nullptr); }
    // One back step: backspace goes down in one frame and up in the next. The release matters,
    // since a second call must be seen as a new press and not as the same key still held.
    void back() {
        mw.gw.frame_with([](InputState& in) { in.key_down(vk::backspace); });
        mw.gw.frame_with([](InputState& in) { in.key_up(vk::backspace); });
    }
    // Plays the player's part in a text dialog: an accepted input event carrying the id of the
    // dialog that was asked, then a frame for its effects. The id is taken by value, so a caller
    // may pass asked.back().id even though handling the answer can append another question to that
    // list.
    void answer(double id, const std::string& text) {
        DialogEvent e;
        e.id = static_cast<int>(id);
        e.kind = DialogKind::Input;
        e.status = true;
        e.result = text;
        mw.w().dispatch_dialog(e);
        mw.gw.frame();
    }
};

} // namespace

// Uses MenuWorld directly, because the Settings fixture would already have spent the guarded first
// press that is under test here.
TEST(Settings, MainMenuOpensItWithItsBackButtonAndTheGuardArmsFirst) {
    MenuWorld mw;
    mw.land();
    mw.click(*mw.menu_button(MainMenuChoice::settings));
    ASSERT_TRUE(mw.w().exists<MenuOptions>());
    EXPECT_TRUE(mw.w().exists<BackButton>());
    EXPECT_FALSE(mw.w().exists<MainMenuButton>());
    EXPECT_EQ(save_get_num(mw.w(), "etc", "checksettings", 0), 1);
    MenuOptions& m = *mw.w().first<MenuOptions>();
    mw.gw.frames(6);
    const RowPlace video = m.row_place(1);
    mw.gw.click(video.x, video.y);
    EXPECT_EQ(m.category, 0) << "the first press only arms";
    // The same press at the same spot now works, so the only difference from the one before is the
    // cleared guard. Root row 1 leads to category 2, the video page.
    mw.gw.click(video.x, video.y);
    EXPECT_EQ(m.category, 2);
    // Gives the new page three frames in which a leftover press could hit a row. The resolution
    // must still be missing from the save afterwards, not merely hold its default.
    mw.gw.frames(3);
    EXPECT_EQ(save_get_val(mw.w(), "visual", "resolution", nullptr), Value(nullptr))
        << "the entering press acts on nothing of the new page";
}

// Each case starts a fresh screen from its own save, clicks one row once and compares two places:
// the value written to the save and, where there is one, the live field the game reads. Checking
// both catches an option that is stored but not applied, or the reverse.
TEST(Settings, EachKindOfEntryStoresAndAppliesItsOption) {
    using P = ProgressFields;
    struct Case {
        const char* what;
        const char* save;
        OptionsCategory page;
        const char* row;
        const char* section;
        const char* key;
        Value want;
        // Pointer to the live field in ProgressFields that mirrors the option. It is nullptr for
        // language and aimbot, where only the saved value is compared and field_want is ignored.
        double P::*field;
        double field_want;
    };
    // The cycling rows are pinned at their edges: a crosshair of 8 goes to 0, while an unset one
    // goes to 1. Side art likewise goes from 8 to 0, but only with visual_resolution stored as 0;
    // without that key the screen counts as FULLSCREEN and the click leaves side art at 3.
    const Case cases[] = {
        {"switch", kVeteranSave, OptionsCategory::video, "BLOOM", "visual", "bloom", 0.0, &P::opt_bloom, 0},
        {"inverted switch", kVeteranSave, OptionsCategory::video, "PARTICLES", "visual", "particles", 1.0,
         &P::opt_prtcls, 1},
        {"pause button on a desktop", kVeteranSave, OptionsCategory::game, "PAUSE BUTTON", "options", "pausebutton",
         1.0, &P::opt_pausebutton, 1},
        {"crosshair wraps 8 to 0", R"({"game_tutorial":0,"visual_crosshair":8})", OptionsCategory::game,
         "CROSSHAIR", "visual", "crosshair", 0.0, &P::opt_crosshair, 0},
        {"crosshair steps", kVeteranSave, OptionsCategory::game, "CROSSHAIR", "visual", "crosshair", 1.0,
         &P::opt_crosshair, 1},
        {"side art kept under FULLSCREEN", R"({"game_tutorial":0,"options_sideart":3})", OptionsCategory::game,
         "SIDE ART", "options", "sideart", 3.0, &P::opt_sideart, 3},
        {"side art steps", R"({"game_tutorial":0,"visual_resolution":0,"options_sideart":8})",
         OptionsCategory::game, "SIDE ART", "options", "sideart", 0.0, &P::opt_sideart, 0},
        {"one language only", kVeteranSave, OptionsCategory::game, "LANGUAGE", "etc", "language", "en", nullptr, 0},
        {"aimbot", kVeteranSave, OptionsCategory::controls, "360 AIMBOT", "controls", "aimbot", 1.0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s(c.save);
        s.open(c.page);
        const int row = s.row_named(c.row);
        ASSERT_GE(row, 0);
        s.click_row(row);
        EXPECT_EQ(s.saved(c.section, c.key), c.want);
        if (c.field) EXPECT_EQ(s.mw.uc().*c.field, c.field_want);
    }
    // The row goes by another name once the option is on, so the second lookup has to use the new
    // label; finding it shows that the page was rebuilt or renamed after the click.
    Settings s;
    s.open(OptionsCategory::controls);
    s.click_row(s.row_named("360 AIMBOT"));
    EXPECT_NE(s.row_named("CASUAL GAMING"), -1) << "relabelled while on";
}

TEST(Settings, SlidersFollowTheDragAndClampAtBothEnds) {
    Settings s;
    s.open(OptionsCategory::audio);
    // Row 2 of the audio page is AMBIENCE. Its value is saved under the name "sfx" and drives the
    // effects and the ambience volume together.
    const RowPlace amb = s.screen().row_place(2);
    // Holds the left button at x for two frames and does not let go, so the three calls below form
    // one continuous drag. The button is released only at the end of the test.
    auto drag_to = [&](double x) {
        s.mw.gw.frame_with([&](InputState& in) {
            in.mouse_move(x, amb.y);
            in.mouse_down(mb::left);
        });
        s.mw.gw.frame_with([&](InputState& in) { in.mouse_move(x, amb.y); });
    };
    // An offset of 76 from the row's x must read as one half, 136 as exactly 1 and 1 as exactly 0.
    // The two ends are compared without tolerance because a clamped value has no rounding left in
    // it.
    drag_to(amb.x + 16 + 60);
    EXPECT_DOUBLE_EQ(value_number(s.saved("options", "sfx")), 0.5);
    EXPECT_DOUBLE_EQ(s.mw.uc().opt_sfxvol, 0.5) << "AMBIENCE sets both";
    EXPECT_DOUBLE_EQ(s.mw.uc().opt_ambvol, 0.5);
    drag_to(amb.x + 136);
    EXPECT_EQ(value_number(s.saved("options", "sfx")), 1) << "past the right end";
    drag_to(amb.x + 1);
    EXPECT_EQ(value_number(s.saved("options", "sfx")), 0) << "past the left end";
    s.mw.gw.frame_with([](InputState& in) { in.mouse_up(mb::left); });
}

// Cleaning comes before counting: "<br>x?" has six typed characters and is still refused as too
// short. Three characters are enough ("a+b" is taken, with its plus turned into a space), two are
// not; fifteen are accepted and sixteen refused, with Cyrillic letters counting one each.
TEST(Settings, NicknamesAreCleanedAndLengthsCountedInCharacters) {
    struct Case {
        const char* typed;
        const char* stored; // nullptr: asked again
        const char* asked_first_line = nullptr;
    };
    const Case cases[] = {
        {"a+b", "a b"},
        {"ab", nullptr, "This nickname is too short."},
        {"Зоряний мисливе", "Зоряний мисливе"}, // 15 characters, 28 bytes
        {"abcdefghijklmnop", nullptr, "This nickname is too long (maximum 15 symbols)."},
        {"<br>x?", nullptr, "This nickname is too short."},
        {"", "Seeker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Settings s;
        const Value before = s.saved("etc", "name");
        s.open(OptionsCategory::game);
        s.click_row(s.row_named("NICKNAME"));
        // A reference to the host's record of dialogs, so it also shows the question that a
        // refused answer adds later in the loop.
        auto& asked = s.mw.gw.host.asked;
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().text, "Enter your nickname:");
        const std::size_t before_asks = asked.size();
        s.answer(asked.back().id, c.typed);
        // "Seeker" in the table only marks the empty answer. What is compared is the name read
        // before the dialog, since an empty answer must leave the save as it was.
        if (c.stored && std::string(c.stored) == "Seeker") {
            EXPECT_EQ(s.saved("etc", "name"), before) << "an empty answer changes nothing";
        } else if (c.stored) {
            EXPECT_EQ(s.saved("etc", "name"), Value(c.stored));
        } else {
            ASSERT_EQ(asked.size(), before_asks + 1);
            // A refusal opens exactly one more dialog, whose text puts the reason on its first
            // line. It proposes a default name of "Seeker" plus three more characters; those three
            // are not checked, only the total length of nine.
            EXPECT_EQ(asked.back().text, std::string(c.asked_first_line) + "\nEnter valid nickname");
            EXPECT_EQ(asked.back().default_text.substr(0, 6), "Seeker");
            EXPECT_EQ(asked.back().default_text.size(), 9u);
            EXPECT_EQ(s.saved("etc", "name"), before);
        }
    }
}

// The notice has a minimum showing time: a click at the centre right after opening is ignored, and
// the same click 90 frames later dismisses it. Dismissing also stores etc/rp_warning as 1.
TEST(Settings, TheResourcePackNoticeHoldsNinetyFrames) {
    Settings s;
    s.open(OptionsCategory::resourcepacks);
    MenuOptions& m = s.screen();
    EXPECT_GT(m.rp_warning, 0);
    const double cx = s.mw.w().gui_w / 2, cy = s.mw.w().gui_h / 2;
    s.mw.gw.click(cx, cy);
    EXPECT_GT(m.rp_warning, 0) << "not before 90 frames";
    s.mw.gw.frames(90);
    s.mw.gw.click(cx, cy);
    EXPECT_EQ(m.rp_warning, 0);
    EXPECT_EQ(value_number(s.saved("etc", "rp_warning")), 1);
    EXPECT_FALSE(s.screen().page()[0].unavailable) << "INSTALLED opens the pack screen";
}

TEST(Settings, InARunTheRootHasFourRowsAndBackBringsThePauseButtons) {
    struct Case {
        double daily, weekly;
        bool retry;
    };
    // Retry disappears only for the daily run flagged on its own: 1 and 0 give three pause
    // buttons, while 0 and 0, and also 1 and 1, give four. The trace prints the sum of both flags,
    // which is different for each case.
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(c.daily + c.weekly);
        MenuWorld mw;
        mw.gw.start_run();
        mw.uc().daily_run = c.daily;
        mw.uc().weekly_run = c.weekly;
        auto* m = mw.w().create<MenuOptions>(0, 0);
        EXPECT_EQ(m->options[0].size(), 4u);
        const auto& log = mw.gw.g().console_log.lines();
        EXPECT_NE(std::find(log.begin(), log.end(), "removed some options"), log.end());
        // Called on the screen directly instead of through a key. The frame after it lets the step
        // finish, and m must not be used from there on.
        m->back();
        mw.gw.frame();
        EXPECT_FALSE(mw.w().exists<MenuOptions>());
        bool retry = false;
        int n = 0;
        mw.w().with<PauseButton>([&](PauseButton& b) {
            ++n;
            retry = retry || b.kind() == PauseButtonKind::retry;
        });
        EXPECT_EQ(retry, c.retry);
        EXPECT_EQ(n, c.retry ? 4 : 3);
    }
}

TEST(Settings, BackspaceOnThePausedRootBringsThePauseButtonsAndStaysPaused) {
    MenuWorld mw;
    mw.gw.start_run();
    ASSERT_TRUE(mw.gw.finish_level());
    // Paused as a player's pause key leaves it.
    mw.gw.g()._KeyCont.players = 1;
    mw.uc().paused = 1;
    scrMakePauseButtons(mw.w());
    PauseButton* settings = nullptr;
    mw.w().with<PauseButton>([&](PauseButton& b) {
        if (b.kind() == PauseButtonKind::settings) settings = &b;
    });
    ASSERT_NE(settings, nullptr);
    // Calls the button's release handler itself, so the test does not depend on where the pause
    // menu places its buttons.
    settings->leftReleased();
    ASSERT_TRUE(mw.w().exists<MenuOptions>());
    // The same two-frame key press as Settings::back(), written out because this test enters from
    // a paused run without that fixture. Leaving must put back the four pause buttons and must not
    // resume the run.
    mw.gw.frame_with([](InputState& in) { in.key_down(vk::backspace); });
    mw.gw.frame_with([](InputState& in) { in.key_up(vk::backspace); });
    mw.gw.frames(2);
    EXPECT_FALSE(mw.w().exists<MenuOptions>());
    EXPECT_EQ(mw.uc().paused, 1);
    EXPECT_EQ(mw.w().count<PauseButton>(), 4);
}

TEST(Settings, ResetOptionsKeepsProgressBindingsAndLayout) {
    // Mixes keys that the reset has to drop (music, pause button, the resource-pack notice) with
    // keys it has to keep: a cgot entry, an achievement, a gamepad binding and a touch control's
    // position.
    Settings s(R"({"game_tutorial":0,"options_music":0.3,"options_pausebutton":1,"etc_language":"en",)"
               R"("cgot_5":1,"achievement_3":1,"gamepadkey_face1":32771,)"
               R"("controls_JoystickMove_x":50,"etc_rp_warning":1})");
    s.open(OptionsCategory::data);
    s.click_row(s.row_named("RESET OPTIONS"));
    // The value 2 is the confirmation for resetting options and 1 the one for erasing progress;
    // both use the same YES position, 32 below the centre.
    ASSERT_EQ(s.screen().erasing_progress, 2);
    const double W = s.mw.w().gui_w, H = s.mw.w().gui_h;
    s.mw.gw.click(W / 2, H / 2 + 32);
    s.mw.gw.frame(); // confirmed on the frame after the press
    // The options must be gone from the save, not rewritten with their defaults, while the live
    // fields go back to default at once: the pause button falls from 1 to 0 and the music volume
    // rises from 0.3 to 1.
    EXPECT_EQ(s.saved("options", "music"), Value(nullptr));
    EXPECT_EQ(s.saved("options", "pausebutton"), Value(nullptr));
    EXPECT_EQ(s.mw.uc().opt_pausebutton, 0) << "desktop default";
    EXPECT_EQ(s.mw.uc().opt_musvol, 1);
    EXPECT_EQ(value_number(s.saved("etc", "rp_warning")), 0);
    EXPECT_EQ(value_number(s.saved("cgot", "5")), 1);
    EXPECT_EQ(value_number(s.saved("achievement", "3")), 1);
    EXPECT_EQ(value_number(s.saved("gamepadkey", "face1")), 32771);
    EXPECT_EQ(value_number(s.saved("controls", "JoystickMove_x")), 50);
    EXPECT_EQ(s.screen().category, 0);
    EXPECT_EQ(s.screen().erasing_progress, 0);
}

// Follows the counter of accepted YES presses. One straight after the first is dropped, so four
// clicks give a press of 3, and at 3 the drone plays and the spiral is hidden. NO has to undo all
// of it: counter, sound and spiral.
TEST(Settings, EraseNeedsFiveSpacedYesAndNoAfterTheThirdUndoesTheDrone) {
    Settings s;
    s.open(OptionsCategory::data);
    s.click_row(s.row_named("ERASE PROGRESS"));
    MenuOptions& m = s.screen();
    ASSERT_EQ(m.erasing_progress, 1);
    const double W = s.mw.w().gui_w, H = s.mw.w().gui_h;
    auto yes = [&] { s.mw.gw.click(W / 2, H / 2 + 32); };
    s.mw.gw.frames(10);
    yes();
    EXPECT_EQ(m.press, 1);
    yes();
    EXPECT_EQ(m.press, 1) << "under 30 frames apart";
    s.mw.gw.frames(30);
    yes();
    s.mw.gw.frames(30);
    yes();
    EXPECT_EQ(m.press, 3);
    EXPECT_GE(m.funnysound, 0) << "the drone";
    s.mw.w().with<SpiralCont>([](SpiralCont& sp) { EXPECT_FALSE(sp.visible); });
    s.mw.gw.frames(30);
    // NO sits 16 below YES. After it funnysound is negative again, the state in which no drone is
    // playing.
    s.mw.gw.click(W / 2, H / 2 + 48);
    EXPECT_EQ(m.erasing_progress, 0);
    EXPECT_EQ(m.press, 0);
    EXPECT_LT(m.funnysound, 0);
    s.mw.w().with<SpiralCont>([](SpiralCont& sp) { EXPECT_TRUE(sp.visible); });
}

TEST(Settings, ErasingWipesTheSaveButTheDailySeed) {
    Settings s(R"({"game_tutorial":0,"cgot_5":1,"etc_seed":"4242","achievement_3":1})");
    s.open(OptionsCategory::data);
    s.click_row(s.row_named("ERASE PROGRESS"));
    const double W = s.mw.w().gui_w, H = s.mw.w().gui_h;
    // Waits 31 frames before each click, past the spacing that YES requires, so all five presses
    // count.
    for (int i = 0; i < 5; ++i) {
        s.mw.gw.frames(31);
        s.mw.gw.click(W / 2, H / 2 + 32);
    }
    // Erasing takes time: one frame on, the screen is still there but its back button is gone, so
    // the player cannot leave halfway. The screen itself is gone within the next 62 frames.
    s.mw.gw.frame();
    ASSERT_TRUE(s.mw.w().exists<MenuOptions>());
    EXPECT_FALSE(s.mw.w().exists<BackButton>());
    s.mw.gw.frames(62);
    EXPECT_FALSE(s.mw.w().exists<MenuOptions>());
    s.mw.gw.frames(5);
    EXPECT_EQ(value_number(s.saved("cgot", "5")), 0);
    EXPECT_EQ(s.saved("achievement", "3"), Value(nullptr));
    // The seed must come back as the same string, not as a number, so it is compared as a Value.
    EXPECT_EQ(s.saved("etc", "seed"), Value("4242"));
}

TEST(Settings, RemappingBindsNineActionsInTurn) {
    Settings s(R"({"game_tutorial":0,"options_gamepad":1})");
    MenuOptions& m = s.screen();
    start_remap(m);
    ASSERT_EQ(m.editing_mode, 1);
    EXPECT_FALSE(s.mw.w().exists<JoystickMove>()) << "no touch controls with a gamepad";
    // Space counts as face 1; FIRE then takes face 1 too: no check for doubles.
    s.mw.gw.frame_with([](InputState& in) { in.key_down(vk::space); });
    s.mw.gw.frame_with([](InputState& in) { in.key_up(vk::space); });
    // Presses two to eight, in the order the screen asks. The fourth is FIRE, stored as shoulderr,
    // and it gets face1 although the first action already has it. With space before these and
    // face4 after them that makes nine.
    const int rest[] = {gp::face2, gp::face3, gp::face1, gp::shoulderl, gp::padu, gp::padd, gp::padl};
    for (const int b : rest) {
        s.mw.gw.frame_with([&](InputState& in) { in.pad_down(b); });
        s.mw.gw.frame_with([&](InputState& in) { in.pad_up(b); });
    }
    EXPECT_EQ(m.editing_mode, 1);
    // The save is written in one go after the ninth press, so stopping earlier leaves the old
    // bindings in the save.
    EXPECT_EQ(s.saved("gamepadkey", "shoulderr"), Value(nullptr)) << "stored only once finished";
    s.mw.gw.frame_with([](InputState& in) { in.pad_down(gp::face4); });
    EXPECT_EQ(m.editing_mode, 0);
    const GpadKeys& k = s.mw.gw.g()._gpad_key;
    EXPECT_EQ(k.face1, gp::face1);
    EXPECT_EQ(k.shoulderr, gp::face1);
    EXPECT_EQ(k.padr, gp::face4);
    EXPECT_EQ(value_number(s.saved("gamepadkey", "shoulderr")), gp::face1);
    // Select is not among the nine asked for, yet it is written with its current binding, because
    // finishing stores the whole key set.
    EXPECT_EQ(value_number(s.saved("gamepadkey", "select")), gp::select) << "all fourteen stored";
}

// During a gamepad remap the on-screen back button has no effect, and backspace ends only the
// remap: the settings screen stays open underneath.
TEST(Settings, TheBackButtonDoesNotEndAGamepadRemapBackspaceDoes) {
    Settings s(R"({"game_tutorial":0,"options_gamepad":1})");
    MenuOptions& m = s.screen();
    start_remap(m);
    s.mw.w().first<BackButton>()->press();
    EXPECT_EQ(m.editing_mode, 1);
    s.back();
    EXPECT_EQ(m.editing_mode, 0);
    EXPECT_TRUE(s.mw.w().exists<MenuOptions>());
}

// Without the gamepad option the same start_remap call opens the layout editor, which creates the
// touch controls. The start position is copied out first because leaving the editor destroys the
// stick.
TEST(Settings, TheLayoutEditorDragsTheTouchControlsAndResetForgetsThem) {
    Settings s(R"({"game_tutorial":0})");
    MenuOptions& m = s.screen();
    start_remap(m);
    JoystickMove* stick = s.mw.w().first<JoystickMove>();
    ASSERT_NE(stick, nullptr);
    const double x0 = stick->x, y0 = stick->y;
    s.mw.gw.frame_with([&](InputState& in) { in.touch_down(0, x0, y0); });
    s.mw.gw.frame_with([&](InputState& in) { in.touch_move(0, x0 + 30, y0 - 20); });
    s.mw.gw.frame_with([&](InputState& in) { in.touch_up(0); });
    // The drop point is saved as an absolute position, the old place plus the finger's travel of
    // 30 and -20.
    EXPECT_EQ(value_number(s.saved("controls", "JoystickMove_x")), x0 + 30);
    EXPECT_EQ(value_number(s.saved("controls", "JoystickMove_y")), y0 - 20);
    s.back();
    EXPECT_FALSE(s.mw.w().exists<JoystickMove>());
    EXPECT_EQ(m.editing_mode, 0);
    // Resetting removes the stored keys. The new stick made by the next start_remap must then
    // stand at x0 again, which shows that the default is used when no position is saved.
    reset_controls(m);
    EXPECT_EQ(s.saved("controls", "JoystickMove_x"), Value(nullptr));
    start_remap(m);
    EXPECT_EQ(s.mw.w().first<JoystickMove>()->x, x0) << "back at its default place";
}

TEST(Settings, EveryBackStepResetsTheDisplayWithVsyncAsTheResolutionOption) {
    for (const double resolution : {0.0, 1.0}) {
        SCOPED_TRACE(resolution);
        Settings s(R"({"game_tutorial":0,"visual_resolution":)" + number_text(resolution) + "}");
        s.open(OptionsCategory::video);
        auto& resets = s.mw.gw.host.display_resets;
        EXPECT_TRUE(resets.empty()) << "not before a back step";
        // Two steps, from the page to the root and from the root to the main menu, and each must
        // ask for its own reset. The recorded pair is antialiasing then vsync: resolution 0 gives
        // {0, false} twice, resolution 1 gives {0, true} twice.
        s.back();
        s.back();
        ASSERT_FALSE(s.mw.w().exists<MenuOptions>());
        const std::pair<int, bool> want{0, resolution != 0};
        EXPECT_EQ(resets, (std::vector<std::pair<int, bool>>{want, want})) << "no antialiasing, both steps";
    }
}

// Runs the back step against the real Services with its in-memory window instead of the recording
// test host. The declaration order matters: the host refers to services and the world to both, so
// they have to outlive it.
TEST(Settings, TheHeadlessProgramsWindowTakesTheDisplayReset) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0,"visual_resolution":0})");
    LaunchOptions opts;
    opts.headless = true;
    opts.data_dir = dir.path().string();
    Services services(opts);
    ServicesHost host(services);
    GameWorld gw(dir.path().string(), nullptr, 7, &host);
    gw.world.services = &services;
    gw.start();
    gw.frame();
    gw.world.create<MenuOptions>(0, 0)->back();
    EXPECT_EQ(services.memory_window.display_resets(), 1);
    EXPECT_FALSE(services.memory_window.vsync());
    EXPECT_EQ(services.memory_window.antialias(), 0);
}

TEST(Settings, BackFromTheRootShowsTheMainMenuAndWritesTheSave) {
    Settings s;
    s.open(OptionsCategory::video);
    s.click_row(s.row_named("BLOOM"));
    s.back();
    EXPECT_TRUE(s.mw.w().exists<MenuOptions>());
    EXPECT_EQ(s.screen().wait, 1);
    s.back();
    EXPECT_FALSE(s.mw.w().exists<MenuOptions>());
    EXPECT_FALSE(s.mw.w().exists<BackButton>());
    EXPECT_TRUE(s.mw.w().exists<MainMenuButton>() || s.mw.w().exists<Logo>());
    // Reads the file on disk rather than asking saved(), so this proves that leaving the root
    // really writes the save out.
    EXPECT_NE(read_file(s.mw.dir.file("Halvorax.sav")).find("\"visual_bloom\":0"), std::string::npos);
}
