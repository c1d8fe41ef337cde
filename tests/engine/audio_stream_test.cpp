/*
 * Plays a 24-second song through each audio output and checks it by how long the rendered mix is
 * loud and by the position the voice reports. SetUp opens the output and the stream, and the tests
 * then move time on through run(), which renders a stretch and updates the engine before anything
 * is read back.
 */
#include "audio_test_util.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

using namespace audio_test;

// Songs longer than Audio::kStreamAboveSeconds are decoded while they play;
// they must behave as sounds decoded whole do, on both mixing paths.
class AudioLongStream : public ::testing::TestWithParam<AudioOutput> {
protected:
    void SetUp() override {
        audio = std::make_unique<Audio>(GetParam());
        // Audio may settle on another output than the one asked for; the skip ends SetUp before a
        // stream exists, and the test body is not run.
        if (audio->output() != GetParam()) GTEST_SKIP() << "OpenAL Soft loopback is not available here";
        song = audio->create_stream(fixture("song_24s.ogg"));
        ASSERT_NE(song, Audio::kNone);
    }
    std::vector<float> run(double seconds) {
        auto mix = audio->render(frames_of(seconds));
        audio->update();
        return mix;
    }
    std::unique_ptr<Audio> audio;
    int song = Audio::kNone;
};

TEST_P(AudioLongStream, PlaysSeeksAndEnds) {
    static_assert(Audio::kStreamAboveSeconds < 24);
    EXPECT_NEAR(audio->length(song), 24.0, 0.01);
    const int v = audio->play_on_emitter(song, 0);
    // One long render must not run the stream dry.
    EXPECT_NEAR(sounding_seconds(run(3.0)), 3.0, 0.03);
    EXPECT_NEAR(audio->position(v), 3.0, 0.02);

    // Seeking by the song, not the voice, moves the voice that plays it. From 23.5 only 0.5 s is
    // left, so half of the next second is silent.
    audio->set_position(song, 23.5);
    EXPECT_NEAR(audio->position(v), 23.5, 0.02);
    EXPECT_NEAR(sounding_seconds(run(1.0)), 0.5, 0.03);
    run(0.1);
    EXPECT_FALSE(audio->is_playing(v));
    EXPECT_EQ(audio->events().back().kind, AudioEventKind::End);
}

TEST_P(AudioLongStream, LoopsAcrossTheJoin) {
    const int v = audio->play(song, 0, true);
    run(0.2);
    audio->set_position(v, 23.8);
    EXPECT_NEAR(sounding_seconds(run(0.6)), 0.6, 0.03);
    EXPECT_TRUE(audio->is_playing(v));
    // 0.2 s up to the end and 0.4 s from the start again: 23.8 + 0.6 - 24 = 0.4.
    EXPECT_NEAR(audio->position(v), 0.4, 0.03);
}

TEST_P(AudioLongStream, PitchGainPauseAndCopies) {
    audio->set_sound_pitch(song, 2.0);
    const int a = audio->play(song, 0);
    run(1.0);
    // At pitch 2 one rendered second uses up two seconds of song.
    EXPECT_NEAR(audio->position(a), 2.0, 0.03);
    audio->pause(a);
    EXPECT_LT(sounding_seconds(run(0.5)), 0.02);
    EXPECT_NEAR(audio->position(a), 2.0, 0.03);
    audio->resume(a);
    run(0.5);
    EXPECT_NEAR(audio->position(a), 3.0, 0.03);

    // A second copy streams on its own.
    const int b = audio->play(song, 0);
    run(0.5);
    EXPECT_NEAR(audio->position(b), 1.0, 0.03);
    EXPECT_NEAR(audio->position(a), 4.0, 0.03);
    // Destroying the stream also stops the voices still playing it.
    EXPECT_TRUE(audio->destroy_stream(song));
    EXPECT_FALSE(audio->is_playing(a));
    EXPECT_LT(sounding_seconds(run(0.2)), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioLongStream, ::testing::Values(AudioOutput::Loopback, AudioOutput::Mixer),
                         [](const auto& info) {
                             return std::string(info.param == AudioOutput::Loopback ? "Loopback" : "Mixer");
                         });

} // namespace
} // namespace hvx
