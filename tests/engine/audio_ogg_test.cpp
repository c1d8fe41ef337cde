/*
 * Tests reading Ogg files at three levels: decoding a whole file into samples, opening it as a
 * stream read piece by piece, and loading it into an Audio as a stream or as a sound's
 * replacement. Fixtures are cut, altered or extended in memory, and the results must be refused
 * with a reason. Through Audio, the same refusals become one logged line and no sound, or leave
 * the previous sound in place.
 */
#include "support/build_paths.h"
#include "audio_test_util.h"
#include "engine/audio/ogg_decode.h"

#include <gtest/gtest.h>

#include <memory>

namespace hvx {
namespace {

using namespace audio_test;

TEST(OggDecode, ReadsMonoAndStereoFixtures) {
    std::string why;
    const auto mono = decode_ogg_file(fixture("tone_mono.ogg"), why);
    ASSERT_TRUE(mono) << why;
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->rate, 22050);
    EXPECT_NEAR(mono->seconds(), 0.5, 0.001);
    const auto stereo = decode_ogg_file(fixture("tone_stereo.ogg"), why);
    ASSERT_TRUE(stereo) << why;
    EXPECT_EQ(stereo->channels, 2);
    // Same length as the mono tone: seconds() counts sample frames, so two channels do not double
    // it.
    EXPECT_NEAR(stereo->seconds(), 0.5, 0.001);
}

// Damaged files of every kind are refused with a reason, never played.
TEST(OggDecode, RefusesCorruptAndTruncatedFiles) {
    const std::string good = read_file(fixture("tone_mono.ogg"));
    // Guards the cuts and offsets below, such as size - 300, against a fixture that is absent or
    // too short.
    ASSERT_GT(good.size(), 2000u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases{
        {"empty", ""},
        {"text", "this is not a sound"},
        {"header only", good.substr(0, 28)},
        {"cut in the headers", good.substr(0, 200)},
        {"cut mid-way", good.substr(0, good.size() / 2)},
        {"last bytes missing", good.substr(0, good.size() - 7)},
        {"garbage appended", good + "garbage"},
    };
    for (std::size_t at : {good.size() / 2, good.size() - 300}) {
        std::string flipped = good;
        // XOR with a nonzero value changes every one of the 16 bytes, whatever they held.
        for (std::size_t i = at; i < at + 16; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
        cases.push_back({"damaged audio", flipped});
    }
    std::string no_end = good;
    // Clear the end-of-stream flag of the last page: the file looks whole but
    // its end is gone.
    const std::size_t last = no_end.rfind("OggS");
    // In an Ogg page header the flags follow the four letters and a version byte, hence offset 5;
    // bit 0x04 marks the last page of a stream.
    no_end[last + 5] = static_cast<char>(no_end[last + 5] & ~0x04);
    cases.push_back({"no end of stream", no_end});

    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(decode_ogg(c.bytes, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The undamaged bytes still decode, so the refusals above come from the damage and not from
    // the fixture.
    std::string why;
    EXPECT_TRUE(decode_ogg(good, why)) << why;
}

// A codebook whose lengths make no code fails the system decoder's set-up
// halfway, and its next attempt divides by zero: such a setup is refused
// before the decoder sees it, in any link of a chain.
TEST(OggDecode, RefusesASetupTheDecoderWouldDivideByZeroOn) {
    for (const char* name : {"residue_divides_by_zero.ogg", "bad_second_link.ogg"}) {
        const std::string bytes = read_file(std::string(::hvx::test::fuzz_corpus_dir()) + "/ogg/" + name);
        // Shows that the corpus file was found and read; an empty string would also be refused,
        // but for another reason.
        ASSERT_GT(bytes.size(), 4000u) << name;
        std::string why;
        EXPECT_FALSE(check_ogg(bytes, why)) << name;
        // The wording matters: it shows the file was turned down for its codebook and not for some
        // other damage.
        EXPECT_NE(why.find("make no code"), std::string::npos) << name << ": " << why;
        // Emptied so that the text checked next must come from decode_ogg itself.
        why.clear();
        EXPECT_FALSE(decode_ogg(bytes, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
}

// Behind the check, a reader whose decoding failed once stays failed:
// reading or seeking again would decode with the half-built set-up.
TEST(OggDecode, AFailedStreamIsNeverDecodedAgain) {
    const auto bytes =
        std::make_shared<const std::string>(read_file(std::string(::hvx::test::fuzz_corpus_dir()) + "/ogg/residue_divides_by_zero.ogg"));
    // Opening succeeds on bytes that check_ogg refuses, so the stream's own memory of the failure
    // is what gets tested here.
    const auto stream = open_ogg_stream(bytes);
    ASSERT_TRUE(stream);
    std::int16_t buf[4096];
    // -1 reports failure. The seek and the second read must fail too, even though a seek might
    // seem to give the stream a fresh start.
    EXPECT_EQ(stream->read(buf, 1024), -1);
    EXPECT_FALSE(stream->seek(0.1));
    EXPECT_EQ(stream->read(buf, 1024), -1);
}

TEST(AudioStreams, CreatedPlayedAndDestroyed) {
    Audio audio(AudioOutput::Loopback);
    const int s = audio.create_stream(fixture("tone_stereo.ogg"));
    // Stream ids lie from kStreamBase up to, but not including, kVoiceBase, so one integer tells a
    // stream from a playing voice.
    ASSERT_GE(s, Audio::kStreamBase);
    EXPECT_LT(s, Audio::kVoiceBase);
    EXPECT_NEAR(audio.length(s), 0.5, 0.001);
    EXPECT_EQ(audio.name(s), "tone_stereo.ogg");
    // Loading the same path twice gives two independent streams, so destroying one does not depend
    // on the other.
    const int again = audio.create_stream(fixture("tone_stereo.ogg"));
    EXPECT_NE(again, s);

    // Looped, so it is still sounding when the stream is destroyed and the silence afterwards
    // cannot be its natural end.
    const int v = audio.play_on_emitter(s, 0, true);
    ASSERT_NE(v, Audio::kNone);
    EXPECT_GT(rms(audio.render(frames_of(0.2)), 500), 0.05);
    EXPECT_TRUE(audio.destroy_stream(s));
    // A destroyed stream is simply not heard.
    EXPECT_FALSE(audio.is_playing(s));
    EXPECT_FALSE(audio.exists(s));
    EXPECT_EQ(audio.play(s, 0), Audio::kNone);
    EXPECT_FALSE(audio.destroy_stream(s));
    EXPECT_LT(rms(audio.render(frames_of(0.1)), 500), 0.001);
}

TEST(AudioStreams, BadFilesAreReportedAndYieldNoSound) {
    TempDir dir;
    const std::string good = read_file(fixture("tone_mono.ogg"));
    write_file(dir.file("cut.ogg"), good.substr(0, good.size() / 3));
    write_file(dir.file("junk.ogg"), std::string(5000, 'x'));
    const std::string song = read_file(fixture("song_24s.ogg"));
    write_file(dir.file("cut_song.ogg"), song.substr(0, song.size() - 1000));
    std::string damaged = song;
    // Flips a single bit in the middle of the song, leaving its size and both ends intact.
    damaged[song.size() / 2] = static_cast<char>(damaged[song.size() / 2] ^ 1);
    write_file(dir.file("damaged_song.ogg"), damaged);
    Audio audio(AudioOutput::Loopback);
    for (const std::string& path : {dir.file("cut.ogg"), dir.file("junk.ogg"), dir.file("missing.ogg"),
                                    dir.file("cut_song.ogg"), dir.file("damaged_song.ogg")}) {
        // A new log for each path, so the count of one belongs to that file alone.
        LogErrors log;
        EXPECT_EQ(audio.create_stream(path), Audio::kNone) << path;
        ASSERT_EQ(log.lines.size(), 1u) << path;
        EXPECT_NE(log.lines[0].find(path), std::string::npos);
    }
}

TEST(AudioStreams, ReplacingASoundKeepsItsNumberAndSettings) {
    TempDir dir;
    const std::string good = read_file(fixture("tone_mono.ogg"));
    write_file(dir.file("cut.ogg"), good.substr(0, good.size() - 100));
    Audio audio(AudioOutput::Loopback);
    ASSERT_TRUE(audio.set_sound(3, square_tone(1.0), "sndThing"));
    audio.set_sound_gain(3, 0.25);
    {
        // The block ends this log before the later one starts, keeping the two counts apart.
        LogErrors log;
        EXPECT_FALSE(audio.replace_sound(3, dir.file("cut.ogg")));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_NEAR(audio.length(3), 1.0, 1e-9); // the old sound stays
    // Looped, so the voice can be over below only because the replacement stopped it.
    const int v = audio.play(3, 2, true);
    EXPECT_TRUE(audio.replace_sound(3, fixture("tone_mono.ogg")));
    EXPECT_FALSE(audio.is_playing(v)); // copies of the old data stop
    EXPECT_NEAR(audio.length(3), 0.5, 0.001);
    EXPECT_EQ(audio.name(3), "sndThing");
    EXPECT_DOUBLE_EQ(audio.sound_gain(3), 0.25);
    LogErrors log;
    // Nothing was ever set under 99: replacing needs an existing sound and does not create one.
    EXPECT_FALSE(audio.replace_sound(99, fixture("tone_mono.ogg")));
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace hvx
