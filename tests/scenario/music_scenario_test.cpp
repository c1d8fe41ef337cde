// Music in whole games: the title song and its notice at start, the menu
// song at its cue, a level's song and ambience kept into the next
// sub-level and changed in the next area, and the program's own mix.
#include "support/build_paths.h"
#include "player/player.h"
#include "render/mus_cont.h"
#include "render/sound_world.h"
#include "run/gen_cont.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>

namespace hvx::test {
namespace {

using K = AudioEventKind;

TEST(MusicScenario, TheTitleSongAndNoticeThenTheMenuSongAtItsCue) {
    SoundWorld sw;
    const auto title = sw.of("musTitle", K::Play);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(sw.of("sndNotice", K::Play).size(), 1u);
    EXPECT_TRUE(sw.playing("musTitle"));
    // The placeholder title is 3 s long: the cue falls 30 steps after it started.
    const int frames = sw.until([&] { return !sw.of("musMenu", K::Play).empty(); }, 200);
    ASSERT_GE(frames, 0);
    const auto menu = sw.of("musMenu", K::Play);
    EXPECT_EQ(menu[0].tick - title[0].tick, 30);
    EXPECT_FALSE(sw.playing("musTitle")) << "the menu song takes its place";
    EXPECT_EQ(sw.w().first<MusCont>()->song, sw.id("musMenu"));
}

// Ends the level and builds the next one, as the closing portal does.
void next_level(SoundWorld& sw) {
    sw.w().room_restart();
    sw.frame();
    ASSERT_TRUE(sw.until([&] { return !sw.w().exists<GenCont>(); }, kMaxGenerationFrames) >= 0);
    sw.frames(3);
}

TEST(MusicScenario, ALevelsSongIsKeptIntoTheNextSubLevelAndChangedInTheNextArea) {
    SoundWorld sw(false, AudioOutput::Mixer,
                  [](TempDir& d) { write_file(d.file("Halvorax.sav"), R"({"game_tutorial":0})"); });
    sw.start();
    Player* p = sw.w().create<Player>(0, 0);
    p->index = 0;
    GameCont& gc = sw.gw.start_run();
    // While the level is built the ambience is lowered.
    double lowest = 1;
    sw.until([&] {
        if (const MusCont* m = sw.w().first<MusCont>()) lowest = std::min(lowest, m->ambfilter);
        return !sw.w().exists<GenCont>();
    }, kMaxGenerationFrames);
    sw.frames(12);
    EXPECT_NEAR(lowest, 0.2, 1e-9);
    EXPECT_EQ(sw.w().first<MusCont>()->ambfilter, 1);
    ASSERT_EQ(gc.area * 10 + gc.subarea, 11);
    EXPECT_TRUE(sw.playing("musArea1"));
    EXPECT_TRUE(sw.playing("ambArea1"));
    EXPECT_FALSE(sw.playing("musTitle"));
    EXPECT_EQ(sw.of("musArea1", K::Loop).size(), 1u);

    next_level(sw);
    ASSERT_EQ(gc.area * 10 + gc.subarea, 12);
    EXPECT_TRUE(sw.playing("musArea1"));
    EXPECT_EQ(sw.of("musArea1", K::Loop).size(), 1u) << "not restarted";
    EXPECT_TRUE(sw.of("musArea1", K::Stop).empty());

    gc.subarea = 3; // the area's last level ends
    next_level(sw);
    ASSERT_EQ(gc.area * 10 + gc.subarea, 21);
    EXPECT_FALSE(sw.playing("musArea1"));
    EXPECT_FALSE(sw.playing("ambArea1"));
    EXPECT_TRUE(sw.playing("musArea2"));
    EXPECT_TRUE(sw.playing("ambArea2"));
}

// The program's mix, written by a headless run: loudness per game frame.
std::vector<double> program_mix(const TempDir& dir, int frames) {
    const std::string wav = dir.file("mix.wav");
    const std::string cmd = std::string("'") + ::hvx::test::game_binary() + "' --headless --frames " + std::to_string(frames) +
                            " --seed 3 --data-dir '" + dir.path().string() + "' --wav '" + wav + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kHeader = 44, kPerFrame = 2 * 44100 / 30; // stereo samples per game frame
    std::vector<double> out;
    for (std::size_t f = 0; kHeader + (f + 1) * kPerFrame * 2 <= bytes.size(); ++f) {
        double sum = 0;
        for (std::size_t i = 0; i < kPerFrame; ++i) {
            std::int16_t s;
            std::memcpy(&s, &bytes[kHeader + (f * kPerFrame + i) * 2], 2);
            sum += static_cast<double>(s) * s;
        }
        out.push_back(std::sqrt(sum / kPerFrame));
    }
    return out;
}

TEST(MusicScenario, TheProgramsMixHasTheTitleSongUnlessTheMarkerSilencesIt) {
    TempDir plain, quiet;
    quiet.write("NOMUSIC.txt", "");
    const auto with_music = program_mix(plain, 60), without = program_mix(quiet, 60);
    ASSERT_EQ(with_music.size(), 60u);
    ASSERT_EQ(without.size(), 60u);
    // The notice opens both; the song goes on only in the first.
    EXPECT_GT(with_music[1], 0);
    EXPECT_GT(without[1], 0);
    for (int f = 10; f < 25; ++f) {
        EXPECT_GT(with_music[f], 0) << f;
        EXPECT_EQ(without[f], 0) << f;
    }
}

} // namespace
} // namespace hvx::test
