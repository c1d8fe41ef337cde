// The real program from the title, by scripted input: the settings screen
// shows and stores BLOOM off, the statistics and achievements screens open
// with their figures on screen, ERASE
// PROGRESS boots the program anew, the gamepad opens SETTINGS, and the
// layout editor stores a dragged stick.
#include "core/startup_harness.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/launch.h"
#include "engine/value.h"
#include "support/game_process.h"
#include "support/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace hvx::test {
namespace {

// The splash cards and the title's reveal, as title-to-run.txt plays them.
constexpr const char* kToMainMenu = R"(4 mouse move 160 120
5 mouse down left
6 mouse up left
10 mouse down left
11 mouse up left
15 mouse down left
16 mouse up left
20 mouse down left
21 mouse up left
60 mouse down left
61 mouse up left
)";

// A row's pitch on the settings pages: the label's height in the standard font plus 10.
double row_pitch() {
    // Measured with the program's own sprite manifest and font, so clicks follow a change of the
    // font's height. The static holds the first result, and the assets load once per process.
    static const double h = [] {
        SpriteTable sprites;
        const std::string assets = find_assets_dir(LaunchOptions{});
        sprites.load_manifest(assets + "/sprites.txt");
        Renderer r(sprites, assets);
        r.draw_set_font(kStandardFont);
        return r.string_height("BLOOM") + 10;
    }();
    return h;
}

// One click takes three frames: click(70, 160, 120) moves at 70, presses at 71 and releases at 72.
// The next one may start at frame + 3 at the earliest, or the two mix.
std::string click(int frame, double x, double y) {
    return std::to_string(frame) + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " mouse down left\n" + std::to_string(frame + 2) + " mouse up left\n";
}
// Held for one frame only, so a second press of the same key needs a start at least two frames
// later.
std::string key(int frame, const char* name) {
    return std::to_string(frame) + " key down " + name + "\n" + std::to_string(frame + 1) + " key up " + name + "\n";
}
std::string pad(int frame, const char* name) {
    return std::to_string(frame) + " pad down " + name + "\n" + std::to_string(frame + 1) + " pad up " + name + "\n";
}

// What is left after the program has ended: its exit code and output, its dumped world, and the
// save file as the program wrote it.
struct Played {
    RunResult run;
    Value world;
    std::string save;
};

// Runs the program once in the given folder. Frames in the script count from the program's start
// and must come after 61, where the clicks to the main menu end; frames must reach past the last
// event, or it is never played.
Played play(TempDir& dir, const std::string& save, const std::string& script, int frames,
            const std::string& extra = "") {
    write_file(dir.file("Halvorax.sav"), save);
    write_file(dir.file("input.txt"), std::string(kToMainMenu) + script);
    const std::string dump = dir.file("world.json");
    Played p;
    p.run = run_game_process("--headless --seed 3 --frames " + std::to_string(frames) + " --data-dir " +
                             quote(dir.path().string()) + " --input " + quote(dir.file("input.txt")) +
                             " --dump-world " + quote(dump) + " " + extra);
    // A dump that does not parse becomes an empty Value, in which first_of finds nothing; tests
    // check the exit code first to tell this from a missing instance.
    p.world = value_parse(read_file(dump)).value_or(Value());
    p.save = read_file(dir.file("Halvorax.sav"));
    return p;
}

// The pointer leads into the given world, so it is good only as long as that Played lives.
const Value* first_of(const Value& world, const std::string& type) {
    if (!world.contains("instances")) return nullptr;
    for (const Value& i : world["instances"])
        if (i["type"] == type) return &i;
    return nullptr;
}

// The one place where the text shows in the picture.
::testing::AssertionResult shown_once(const Image& shot, const char* text, TextHit* at = nullptr) {
    // The position is written only on success. No hit means the text was not drawn, and two hits
    // would leave open which one to measure.
    if (shot.empty()) return ::testing::AssertionFailure() << "no picture";
    const std::vector<TextHit> hits = find_text(shot, text);
    if (hits.size() != 1) return ::testing::AssertionFailure() << '"' << text << "\" shown " << hits.size() << " times";
    if (at) *at = hits[0];
    return ::testing::AssertionSuccess();
}

// Main-menu buttons stand 24 px apart from y 72; the root page's rows of
// the settings 24 px apart from y 66.
constexpr double kSettingsY = 120, kStatsY = 144;
// Rows 0 to 3 lie 24 px apart, from 66 to 138. From row 4 on the last term takes back 8 px a row
// after a jump of 12: row 4 is at 166 and row 5 at 182, 16 px apart.
double root_row(int i) { return 120 - 72 + 24 * i + 18 + (i >= 4 ? 12 - 8 * (i - 3) : 0); }

} // namespace

TEST(SettingsScenario, BloomOffIsShownAndStored) {
    TempDir dir;
    const double h = row_pitch();
    const std::string shot = dir.file("bloom.png");
    std::string s = click(70, 160, kSettingsY);              // SETTINGS
    s += click(85, 4, 230);                                  // arms
    s += click(92, 160, root_row(1));                        // VIDEO
    // The six rows start three pitches above the middle at 120, so the fifth, four pitches further
    // down, lies at 120 + h.
    s += click(100, 160, 120 - 3 * h + 4 * h);               // BLOOM, the fifth of six rows
    s += key(110, "BACKSPACE") + key(115, "BACKSPACE");
    // Frame 105 falls between the release on BLOOM at 102 and the first BACKSPACE at 110, so the
    // picture still shows the open page with the new value.
    const Played p = play(dir, R"({"game_tutorial":0})", s, 125, "--screenshot-at 105 " + quote(shot));
    ASSERT_EQ(p.run.exit_code, 0) << p.run.output;
    // The entry's name stands left of its value's box, on one line.
    const Image picture = load_picture(shot);
    TextHit name, value;
    ASSERT_TRUE(shown_once(picture, "BLOOM:", &name));
    ASSERT_TRUE(shown_once(picture, "OFF", &value));
    EXPECT_GT(value.x, name.x + name.w);
    // Compares the middles of the two texts, not their tops, with one pixel allowed for rounding.
    EXPECT_LE(std::abs((value.y + value.h / 2) - (name.y + name.h / 2)), 1) << "one row";
    EXPECT_NE(p.save.find("\"visual_bloom\":0"), std::string::npos) << p.save;
    EXPECT_EQ(first_of(p.world, "MenuOptions"), nullptr) << "backspace twice closes it";
    EXPECT_NE(first_of(p.world, "MainMenuButton"), nullptr);
}

TEST(SettingsScenario, StatsAndAchievementsOpenFromTheTitle) {
    {
        TempDir dir;
        const std::string shot = dir.file("stats.png");
        const Played p = play(dir, R"({"game_tutorial":0})", click(70, 160, kStatsY), 80,
                              "--screenshot-at 80 " + quote(shot));
        ASSERT_EQ(p.run.exit_code, 0) << p.run.output;
        const Value* stats = first_of(p.world, "DrawStats");
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ((*stats)["fields"]["progress"], 14);
        EXPECT_EQ((*stats)["fields"]["maxprogress"], 183);
        const Image picture = load_picture(shot);
        TextHit total, unlocks;
        EXPECT_TRUE(shown_once(picture, "TOTAL", &total));
        // 14 of 183 is 7.65 percent, on screen rounded to 8 and filled up to three digits.
        EXPECT_TRUE(shown_once(picture, "008%", &unlocks));
        EXPECT_GT(unlocks.y, total.y) << "the unlocks line is under the header";
    }
    {
        TempDir dir;
        const std::string shot = dir.file("achievements.png");
        const Played p = play(dir, R"({"game_tutorial":0})", click(70, 296, 224), 80,
                              "--screenshot-at 80 " + quote(shot));
        ASSERT_EQ(p.run.exit_code, 0) << p.run.output;
        const Value* list = first_of(p.world, "AchievementsMenu");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ((*list)["fields"]["earned"], 0);
        EXPECT_TRUE(shown_once(load_picture(shot), "0/44"));
    }
}

TEST(SettingsScenario, EraseProgressBootsTheProgramAnew) {
    TempDir dir;
    const double h = row_pitch();
    std::string s = click(70, 160, kSettingsY) + click(85, 4, 230) + click(92, 160, root_row(5));
    s += click(100, 160, 120); // ERASE PROGRESS, the second of two rows
    // Five clicks on one spot, starting at frames 120, 155, 190, 225 and 260. The last release at
    // 262 leaves 68 frames for the new boot, well short of the 330 that unskipped splash cards
    // take.
    for (int i = 0; i < 5; ++i) s += click(120 + 35 * i, 160, 152);
    (void)h;
    // The save starts with a character and an achievement unlocked, so that their absence at the
    // end shows the erasing.
    const Played p = play(dir, R"({"game_tutorial":0,"cgot_5":1,"achievement_30":1})", s, 330);
    ASSERT_EQ(p.run.exit_code, 0) << p.run.output;
    EXPECT_EQ(first_of(p.world, "MenuOptions"), nullptr);
    EXPECT_EQ(p.save.find("\"cgot_5\":1"), std::string::npos) << p.save;
    EXPECT_EQ(p.save.find("\"achievement_30\":1"), std::string::npos);
    EXPECT_NE(first_of(p.world, "UberCont"), nullptr);
    EXPECT_EQ(first_of(p.world, "MainMenuButton"), nullptr) << "the start shows its cards again";
}

TEST(SettingsScenario, TheGamepadOpensSettings) {
    TempDir dir;
    // The pad connects only after the last title click at 61. SETTINGS at y 120 is two steps of 24
    // px below the first button at 72, hence two presses of padd before face1.
    const std::string s = "65 pad connect\n" + pad(75, "padd") + pad(80, "padd") + pad(85, "face1");
    const Played p = play(dir, R"({"game_tutorial":0,"options_gamepad":1})", s, 95);
    ASSERT_EQ(p.run.exit_code, 0) << p.run.output;
    EXPECT_NE(first_of(p.world, "MenuOptions"), nullptr);
}

TEST(SettingsScenario, TheLayoutEditorStoresADraggedStick) {
    TempDir dir;
    const double h = row_pitch();
    std::string s = click(70, 160, kSettingsY) + click(85, 4, 230) + click(92, 160, root_row(3));
    // Eight rows start four pitches above 120, so the seventh, six pitches down, lies at 120 + 2 *
    // h.
    s += click(100, 160, 120 - 4 * h + 6 * h); // REMAP CONTROLS, the seventh of eight rows
    // Lifting the finger carries no position, so the last move, to (100, 150), decides what the
    // save must hold.
    s += "110 touch down 0 64 176\n111 touch move 0 80 170\n112 touch move 0 100 150\n113 touch up 0\n";
    s += key(120, "BACKSPACE");
    const Played p = play(dir, R"({"game_tutorial":0})", s, 130);
    ASSERT_EQ(p.run.exit_code, 0) << p.run.output;
    EXPECT_NE(p.save.find("\"controls_JoystickMove_x\":100"), std::string::npos) << p.save;
    EXPECT_NE(p.save.find("\"controls_JoystickMove_y\":150"), std::string::npos);
}

} // namespace hvx::test
