// The window, picture, sound, network and archive libraries open on first use: a
// library that cannot be opened is reported and the program goes without it,
// and a run that never needs one never loads it.
#include "audio_test_util.h"
#include "engine/os/lazy_library.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace hvx {
namespace {

TEST(LazyLibrary, OpensOnFirstUseOrReportsWhyNot) {
    LazyLibrary maths("arithmetic", {"libhvx-no-such-library.so.1", "libm.so.6"});
    auto* cosine = lazy_function<double(double)>(maths, "cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(maths.failure().empty()) << "the second name loaded";
    EXPECT_EQ(maths.symbol("hvx_no_such_function"), nullptr);

    LazyLibrary missing("nothing", {"libhvx-no-such-library.so.1"});
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.symbol("cos"), nullptr);
    EXPECT_NE(missing.failure().find("libhvx-no-such-library.so.1"), std::string::npos) << missing.failure();
}

// The dynamic loader's own trace names every library it loads.
TEST(LazyLibrary, StartUpLoadsNoStackItDoesNotUse) {
    test::TempDir dir;
    const auto help = test::run_game_process("--help", "2>&1 >/dev/null", "LD_DEBUG=files");
    const auto run = test::run_game_process("--headless --frames 1 --data-dir " + test::quote(dir.path().string()),
                                            "2>&1 >/dev/null", "LD_DEBUG=files");
    ASSERT_NE(help.output.find("libc.so"), std::string::npos) << "no loader trace";
    for (const char* lib : {"libSDL2", "libcurl", "libpng", "libX11", "libssl", "libzip", "libcrypto"}) {
        EXPECT_EQ(help.output.find(lib), std::string::npos) << lib << " loaded for --help";
        EXPECT_EQ(run.output.find(lib), std::string::npos) << lib << " loaded for a headless frame";
    }
    EXPECT_EQ(help.output.find("libopenal"), std::string::npos);
}

// Headless sound opens its context with the first sound; settings made
// before that reach the mix all the same.
TEST(LazyLibrary, SoundOpenedLateMixesAsSoundOpenedAtOnce) {
    using namespace audio_test;
    Audio early(AudioOutput::Loopback), late(AudioOutput::Loopback);
    const AudioOutput out = early.output();
    for (Audio* a : {&early, &late}) {
        a->set_master_gain(0.25);
        for (float f : a->render(frames_of(0.1))) ASSERT_EQ(f, 0.0f);
        ASSERT_TRUE(a->set_sound(7, square_tone(0.2), "tone"));
        a->play(7, 1);
    }
    EXPECT_EQ(late.output(), out);
    const auto a = early.render(frames_of(0.3)), b = late.render(frames_of(0.3));
    EXPECT_EQ(a, b);
    float loudest = 0;
    for (float f : a) loudest = std::max(loudest, std::abs(f));
    EXPECT_GT(loudest, 0.0f);
    EXPECT_LT(loudest, 0.3f) << "the master gain holds";
}

} // namespace
} // namespace hvx
