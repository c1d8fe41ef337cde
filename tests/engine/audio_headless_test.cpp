/*
 * Checks that sound is mixed and measurable without anyone listening. One test runs the game
 * binary headless and reads the header of the WAV it wrote; the others drive an Audio object
 * directly, rendering samples and measuring them. Sounds come either from generated tones or from
 * the shipped manifest, whose table is moved into the Audio before lookups by name. Where a test
 * needs a voice to have ended, it renders past the sound's length and then calls update.
 */
#include "support/build_paths.h"
#include "audio_test_util.h"
#include "engine/audio/placeholder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace hvx {
namespace {

using namespace audio_test;

// Reads four bytes as a little-endian number, the byte order of WAV: 44 AC 00 00 in hex gives
// 0xAC44, or 44100. The cast to unsigned char comes first because a signed char of 0x80 or more
// would spread its sign into the higher bytes. The caller must make sure that at + 3 lies inside
// the string.
std::uint32_t u32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

TEST(AudioHeadless, WavOfARunHoldsEveryFrameOfSound) {
    TempDir dir;
    const std::string wav = dir.file("run.wav");
    const std::string cmd = std::string(::hvx::test::game_binary()) + " --headless --frames 12 --seed 1 --data-dir " +
                            dir.file("data") + " --wav " + wav + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string b = read_file(wav);
    // A plain WAV header takes 44 bytes; the fixed offsets read below rely on it being there.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(b, 24), static_cast<std::uint32_t>(Audio::kRate));
    EXPECT_EQ(b[22], 2); // stereo
    // Twelve game frames of samples at four bytes each: two channels of 16 bits.
    EXPECT_EQ(u32(b, 40), 12u * (Audio::kRate / Audio::kFramesPerSecond) * 4);
    EXPECT_EQ(b.size(), 44u + u32(b, 40));
}

TEST(AudioHeadless, CapturedMixIsWhatWasPlayed) {
    Audio audio(AudioOutput::Loopback);
    ASSERT_TRUE(audio.set_sound(1, square_tone(0.1), "beep"));
    // Capturing is switched on before the sound starts, so the recording holds the tone from its
    // first sample.
    audio.set_capture(true);
    audio.play(1, 2);
    for (int f = 0; f < 6; ++f) {
        audio.render_frame();
        audio.update();
    }
    const auto& pcm = audio.captured();
    ASSERT_EQ(pcm.size(), 6u * 2 * (Audio::kRate / Audio::kFramesPerSecond));
    long loud = 0;
    // Samples are interleaved left and right, so stepping by two looks at the left channel and
    // counts sample frames, comparable with frames_of.
    for (std::size_t i = 0; i < pcm.size(); i += 2)
        if (std::abs(pcm[i]) > 1000) ++loud;
    EXPECT_NEAR(loud, frames_of(0.1), frames_of(0.01));
    TempDir dir;
    EXPECT_TRUE(audio.write_capture(dir.file("a.wav")));
    EXPECT_EQ(read_file(dir.file("a.wav")).size(), 44u + pcm.size() * 2);
    EXPECT_FALSE(audio.write_capture(dir.file("no/such/folder/a.wav")));
}

TEST(AudioHeadless, WithoutADeviceTheSameCallsStillMix) {
    // A driver list naming none the library has, as a loopback leaves it:
    // no device on any machine, and no sound server's client probed.
    ::setenv("ALSOFT_DRIVERS", "none", 1);
    Audio audio(AudioOutput::Device);
    // A device that opens in spite of the setting leaves nothing to test here.
    if (audio.output() == AudioOutput::Device) GTEST_SKIP() << "this machine has an audio device";
    EXPECT_TRUE(audio.renders());
    ASSERT_TRUE(audio.set_sound(1, square_tone(0.2), "beep"));
    const int v = audio.play_on_emitter(1, 2);
    EXPECT_TRUE(audio.is_playing(v));
    EXPECT_NEAR(sounding_seconds(audio.render(frames_of(0.5))), 0.2, 0.02);
    // After this the voice counts as finished, and the two events are its play and its end.
    audio.update();
    EXPECT_FALSE(audio.is_playing(v));
    EXPECT_EQ(audio.events().size(), 2u);
}

TEST(AudioHeadless, ShippedManifestBecomesPlayableSounds) {
    SoundTable t;
    ASSERT_TRUE(t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sounds.txt"));
    Audio audio(AudioOutput::Loopback);
    audio.use_table(std::move(t));
    const int blast = audio.find("sndBlast");
    EXPECT_EQ(blast, 61);
    EXPECT_EQ(audio.find("sndNoSuchThing"), Audio::kNone);
    EXPECT_TRUE(audio.exists(0));
    // The table carries no recordings, so these lengths are those of placeholders.
    EXPECT_GT(audio.length(blast), 0.3);
    EXPECT_NEAR(audio.length(audio.find("musTitle")), 3.0, 0.01);
    audio.play_on_emitter(blast, 2);
    EXPECT_GT(rms(audio.render(frames_of(0.2))), 0.01);
}

// Placeholders are synthesised on their first play: their lengths hold
// before it, and a sound set over one that never played is what plays.
TEST(AudioHeadless, PlaceholdersMadeOnFirstPlayKeepTheirLengths) {
    SoundTable t;
    ASSERT_TRUE(t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sounds.txt"));
    // Copied before the move below hands the table over, so the entries can still be walked and
    // compared.
    const SoundTable copy = t;
    Audio audio(AudioOutput::Loopback);
    audio.use_table(std::move(t));
    copy.for_each([&](const SoundInfo& info) {
        ASSERT_TRUE(audio.exists(info.number)) << info.name;
        // An exact comparison: the length told before any play must equal that of a placeholder
        // made here from the same entry.
        EXPECT_EQ(audio.length(info.number), make_placeholder(info).seconds()) << info.name;
        EXPECT_EQ(audio.name(info.number), info.name);
    });
    const int blast = audio.find("sndBlast");
    const double before = audio.length(blast);
    EXPECT_NE(audio.play(blast, 1), Audio::kNone);
    EXPECT_EQ(audio.length(blast), before);
    // Silences the blast, so that the measurement at the end hears the replacement tone alone.
    audio.stop_all();
    audio.update();

    const int menu = audio.find("sndNotice");
    ASSERT_NE(menu, Audio::kNone);
    // This sound has not been played yet, so no placeholder made on a first play may later take
    // the place of the tone.
    ASSERT_TRUE(audio.set_sound(menu, square_tone(0.2), "sndNotice"));
    EXPECT_NEAR(audio.length(menu), 0.2, 1e-9);
    audio.play(menu, 1);
    EXPECT_NEAR(sounding_seconds(audio.render(frames_of(0.5))), 0.2, 0.02);
}

} // namespace
} // namespace hvx
