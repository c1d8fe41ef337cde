// Pack sounds decoded first in a child process: a file that kills the
// decoder there is refused, and verdicts are remembered between loads.
#include "modding/ogg_check.h"
#include "modding/pack_world.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hvx::test {
namespace {

namespace fs = std::filesystem;

TEST(OggCheck, ADecoderCrashRefusesTheFileOnly) {
    PackWorld p;
    std::filesystem::create_directories(p.pack("snd") + "/usersounds");
    fs::copy_file(std::string(fuzz_corpus_dir()) + "/ogg/residue_divides_by_zero.ogg",
                  p.pack("snd") + "/usersounds/sndUiClick.ogg");
    p.put_sound("snd", "sndUiBack.ogg");
    p.put_sound("snd", "sndUiOpen.ogg", "tone_stereo.ogg");
    p.boot([](Game& g) {
        g.platform.sound_checker = game_binary();
        g.part<OggCheckSetup>().skip_preparse = true; // so the decoder itself meets the file
    });
    const auto& setup = p.g().part<OggCheckSetup>();
    EXPECT_EQ(setup.children, 2); // the first died on the bad file; the next file got a new one
    EXPECT_TRUE(p.logged("!!! Unable to create audio stream for sndUiClick.ogg"));
    EXPECT_FALSE(p.replaced("sndUiClick"));
    EXPECT_TRUE(p.replaced("sndUiBack"));
    EXPECT_TRUE(p.replaced("sndUiOpen"));
    ASSERT_TRUE(fs::exists(p.dir.file("oggchecks.json")));

    // Remembered: no child, the same refusal.
    load_resourcepacks(p.uc());
    EXPECT_EQ(setup.children, 2);
    EXPECT_TRUE(p.logged("!!! Unable to create audio stream for sndUiClick.ogg"));
    EXPECT_TRUE(p.replaced("sndUiBack"));

    // A file that changed is checked again.
    const std::string back = p.pack("snd") + "/usersounds/sndUiBack.ogg";
    fs::last_write_time(back, fs::last_write_time(back) + std::chrono::hours(1));
    load_resourcepacks(p.uc());
    EXPECT_EQ(setup.children, 3);
    EXPECT_TRUE(p.replaced("sndUiBack"));
}

TEST(OggCheck, ADamagedVerdictFileIsCheckedAfresh) {
    PackWorld p;
    p.put_sound("snd", "sndUiBack.ogg");
    write_file(p.dir.file("oggchecks.json"), "{\"broken");
    p.boot([](Game& g) { g.platform.sound_checker = game_binary(); });
    EXPECT_EQ(p.g().part<OggCheckSetup>().children, 1);
    EXPECT_TRUE(p.replaced("sndUiBack"));
}

} // namespace
} // namespace hvx::test
