// The real program with a resource pack in its data folder, and with its
// console typed into by an input script.
#include "modding/pack_world.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hvx::test {
namespace {

// Red sits in the low byte: 10 + 51200 + 1966080 = 2017290, the packed form of the [10, 200, 30]
// that the first test writes to areacolors.json. Change the two together.
constexpr int kGreen = 10 + 200 * 256 + 30 * 65536; // the pack's area-1 colour

// The pack must be on disk before the program starts, since it runs here as a separate process.
// The two counts at the end prove that both the replaced art and the area colour reached the final
// picture.
TEST(PackProgram, TheFrameShowsThePacksArtAndColour) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    const std::string pack = dir.file("resourcepacks/look");
    const Pixel magenta = make_pixel(0xFF00FF, 255);
    // FISH's idle art (always in view) and the bandit's.
    std::filesystem::create_directories(pack + "/usersprites");
    // 96 x 24 is a strip of four 24 x 24 frames. All four share one colour, so the count does not
    // depend on which animation frame is showing at the screenshot.
    save_png(Image(96, 24, magenta), pack + "/usersprites/sprMutant1Idle.png");
    save_png(Image(96, 24, magenta), pack + "/usersprites/sprBanditIdle.png");
    write_file(pack + "/areacolors.json", R"({"1": [10, 200, 30]})");
    std::filesystem::create_directories(pack + "/usersounds");
    std::filesystem::copy_file(audio_fixture("tone_mono.ogg"), pack + "/usersounds/sndUiClick.ogg");
    const std::string shot = dir.file("shot.png");
    const std::string cmd = shell_quote(game_binary()) + " --headless --seed 5 --frames 120 --start-run 1 --area 1" +
                            " --subarea 1 --data-dir " + shell_quote(dir.path().string()) + " --screenshot-at 120 " +
                            shell_quote(shot) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto img = load_png(shot);
    ASSERT_TRUE(img);
    // Each exact match adds 1. Blended or shaded pixels do not count, so the test asks for more
    // than 20 and not for a full area.
    int art = 0, colour = 0;
    for (Pixel p : img->px) {
        art += pixel_colour(p) == 0xFF00FF;
        colour += pixel_colour(p) == kGreen;
    }
    EXPECT_GT(art, 20);
    EXPECT_GT(colour, 20);
}

// The typed "area 3-2 l2" must end up as area 3, subarea 2 and loop 2 in the one GameCont of the
// world dump.
TEST(PackProgram, TheConsoleTeleportsFromTypedKeys) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    write_file(dir.file("configs.ini"), "[Options]\nConsole=1\n");
    const std::string script = dir.file("keys.txt");
    // The leading numbers run from 100 to 104, in order: the console key goes down and up, then
    // the text, then ENTER.
    write_file(script, "100 key down BACKQUOTE\n101 key up BACKQUOTE\n102 text \"area 3-2 l2\"\n"
                       "103 key down ENTER\n104 key up ENTER\n");
    const ProgramRun r = run_script(dir, 300, script, "--start-run 1");
    ASSERT_EQ(r.exit_code, 0);
    const auto runs = of_type(r.world, "GameCont");
    ASSERT_EQ(runs.size(), 1u);
    const Value& f = (*runs[0])["fields"];
    EXPECT_EQ(f["area"], 3);
    EXPECT_EQ(f["subarea"], 2);
    EXPECT_EQ(f["loops"], 2);
}

} // namespace
} // namespace hvx::test
