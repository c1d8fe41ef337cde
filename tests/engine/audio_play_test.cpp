/*
 * Runs the playback rules of Audio on two mixing paths and expects the same results from both. A
 * test starts voices, renders some time with run, then compares what was heard, by loudness or by
 * count of sounding frames, with the recorded events. A sound number addresses its playing copies
 * together, while the id returned by a play addresses one of them. Gain and pitch set on a sound
 * last for later plays, so levels are measured against a reference taken earlier in the same test.
 */
#include "audio_test_util.h"
#include "engine/audio/backend.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

using namespace audio_test;

constexpr int kTone = 7;       // a 0.5 s square tone
constexpr int kLongTone = 8;   // 2 s
constexpr int kStereoTone = 9; // 0.5 s, two channels

// Every test runs on both mixing paths: OpenAL Soft's loopback device and
// our own mixer.
class AudioPlay : public ::testing::TestWithParam<AudioOutput> {
protected:
    // Builds a new Audio for each test, so gains, pitches and events do not carry over. If the
    // requested output cannot be had, Audio settles on another one, and the comparison turns that
    // into a skip.
    void SetUp() override {
        audio = std::make_unique<Audio>(GetParam());
        if (audio->output() != GetParam()) GTEST_SKIP() << "OpenAL Soft loopback is not available here";
        ASSERT_TRUE(audio->set_sound(kTone, square_tone(0.5), "tone"));
        ASSERT_TRUE(audio->set_sound(kLongTone, square_tone(2.0), "long"));
        ASSERT_TRUE(audio->set_sound(kStereoTone, square_tone(0.5, 2), "stereo"));
    }
    // Renders and ends the frame, as the program does.
    std::vector<float> run(double seconds) {
        auto mix = audio->render(frames_of(seconds));
        audio->update();
        return mix;
    }
    // Strips the events down to their kinds, so a whole sequence can be compared at once.
    std::vector<AudioEventKind> kinds() const {
        std::vector<AudioEventKind> k;
        for (const auto& e : audio->events()) k.push_back(e.kind);
        return k;
    }
    std::unique_ptr<Audio> audio;
};

TEST_P(AudioPlay, PlayLoopAndStopAreRecorded) {
    const int once = audio->play_on_emitter(kTone, 2);
    const int loop = audio->play_on_emitter(kTone, 0, true);
    ASSERT_NE(once, Audio::kNone);
    ASSERT_NE(loop, once); // distinct copies of one sound
    EXPECT_GE(once, Audio::kVoiceBase);
    EXPECT_TRUE(audio->is_playing(once));
    // Asked with a sound number, this is true while at least one copy plays, which is why it still
    // holds below after the first copy has ended.
    EXPECT_TRUE(audio->is_playing(kTone));
    EXPECT_EQ(audio->playing_count(), 2);

    run(0.8); // past the tone's length
    EXPECT_FALSE(audio->is_playing(once));
    EXPECT_TRUE(audio->is_playing(loop));
    EXPECT_TRUE(audio->is_playing(kTone));

    // Given the sound number, stop ends the remaining copies, here the loop.
    audio->stop(kTone);
    EXPECT_FALSE(audio->is_playing(loop));
    EXPECT_EQ(kinds(), (std::vector{AudioEventKind::Play, AudioEventKind::Loop, AudioEventKind::End,
                                     AudioEventKind::Stop}));
    const auto& ev = audio->events();
    EXPECT_EQ(ev[0].voice, once);
    EXPECT_EQ(ev[0].priority, 2);
    EXPECT_EQ(ev[1].voice, loop);
    // The end is recorded during the first update, still as tick 0. That update then moves the
    // count on, so the stop made after it carries tick 1.
    EXPECT_EQ(ev[2].tick, 0);
    EXPECT_EQ(ev[3].tick, 1);
    EXPECT_EQ(ev[3].voice, loop);
    EXPECT_EQ(ev[3].sound, kTone);
    EXPECT_LT(sounding_frames(run(0.2)), 10);
}

TEST_P(AudioPlay, StoppingOneCopyLeavesTheOthers) {
    const int a = audio->play(kLongTone, 1);
    const int b = audio->play(kLongTone, 1);
    // Stopping by voice id touches this copy alone, though both share the sound number.
    audio->stop(a);
    EXPECT_FALSE(audio->is_playing(a));
    EXPECT_TRUE(audio->is_playing(b));
    audio->stop_all();
    EXPECT_FALSE(audio->is_playing(kLongTone));
    // Ids that name nothing play nothing and report nothing.
    audio->clear_events();
    EXPECT_EQ(audio->play(12345, 1), Audio::kNone);
    audio->stop(12345);
    EXPECT_FALSE(audio->is_playing(12345));
    EXPECT_TRUE(audio->events().empty());
}

TEST_P(AudioPlay, PitchTwoHalvesTheLength) {
    audio->play(kTone, 2);
    // One second outlasts the half-second tone, so nothing of it is left to blur the next
    // measurement.
    const long normal = sounding_frames(run(1.0));
    audio->set_sound_pitch(kTone, 2.0);
    audio->play(kTone, 2);
    const long fast = sounding_frames(run(1.0));
    EXPECT_NEAR(normal, frames_of(0.5), frames_of(0.01));
    // 0.5 s at pitch 2 lasts 0.25 s, so the ratio is one half.
    EXPECT_NEAR(static_cast<double>(fast) / normal, 0.5, 0.02);
    // The pitch stays with the sound for later plays.
    EXPECT_EQ(audio->sound_pitch(kTone), 2.0);
    audio->play(kTone, 2);
    EXPECT_EQ(audio->events().back().pitch, 2.0);
}

TEST_P(AudioPlay, GainsOfSoundEmitterAndMaster) {
    audio->play(kLongTone, 2);
    // The level at full gain, by which the later measurements are divided.
    const double full = rms(run(0.2), 500);
    audio->stop_all();

    audio->set_sound_gain(kLongTone, 0.5); // persists for later plays
    audio->play(kLongTone, 2);
    EXPECT_NEAR(rms(run(0.2), 500) / full, 0.5, 0.02);
    EXPECT_DOUBLE_EQ(audio->events().back().gain, 0.5);
    audio->stop_all();
    audio->set_sound_gain(kLongTone, 1.0);

    // Ducking: the emitter's gain reaches copies already playing on it, not
    // plain plays.
    const int on = audio->play_on_emitter(kLongTone, 2);
    run(0.05);
    audio->set_emitter_gain(0.3);
    run(0.05); // OpenAL Soft glides to a new gain over a few milliseconds
    EXPECT_NEAR(rms(run(0.2), 500) / full, 0.3, 0.02);
    audio->stop(on);
    // A plain play while the emitter is still at 0.3 comes out at full level: the emitter's gain
    // does not touch it.
    audio->play(kLongTone, 1);
    EXPECT_NEAR(rms(run(0.2), 500) / full, 1.0, 0.02);

    // The voice started above is still sounding, so this also shows that the master gain reaches
    // voices already playing.
    audio->set_master_gain(0.5);
    run(0.05);
    EXPECT_NEAR(rms(run(0.2), 500) / full, 0.5, 0.02);
}

TEST_P(AudioPlay, LinearClampedDistanceGains) {
    struct Case {
        double distance, gain;
    };
    // Reference 100, maximum 300: clamped to full within the reference.
    constexpr Case kCases[] = {{50, 1.0}, {100, 1.0}, {200, 0.5}, {250, 0.25}, {400, 0.0}};
    // OpenAL does not attenuate multi-channel sounds by distance, so the stereo tone checks that
    // the fading reaches it as well.
    for (const int snd : {kLongTone, kStereoTone}) {
        double at_full = 0;
        for (const Case& c : kCases) {
            audio->play_at(snd, c.distance, 0, 0, 100, 300, 1, 0);
            // Between 100 and 300 the gain is 1 - (distance - 100) / 200: at 250 that is 1 - 0.75
            // = 0.25. Distances beyond 300 count as 300 and give 0.
            EXPECT_NEAR(audio->events().back().gain, c.gain, 1e-9);
            EXPECT_TRUE(audio->events().back().positioned);
            const double level = rms(run(0.2), 500);
            audio->stop_all();
            // The nearest case must come first in the table: its level is the divisor for the
            // rest, and the assertion below stops the test if it was not heard.
            if (c.distance == 50) at_full = level;
            ASSERT_GT(at_full, 0.05);
            EXPECT_NEAR(level / at_full, c.gain, 0.02) << "sound " << snd << " at " << c.distance;
        }
    }
}

TEST_P(AudioPlay, SeekingMovesThePlayPosition) {
    const int v = audio->play(kTone, 2);
    run(0.1);
    EXPECT_NEAR(audio->position(v), 0.1, 0.01);
    // Given the sound number, the seek reaches its playing copy. From 0.4 of 0.5 s, 0.1 s is left
    // to hear.
    audio->set_position(kTone, 0.4);
    EXPECT_NEAR(audio->position(kTone), 0.4, 0.01);
    const long left = sounding_frames(run(0.5));
    EXPECT_NEAR(left, frames_of(0.1), frames_of(0.01));
    EXPECT_FALSE(audio->is_playing(v));

    const int w = audio->play(kTone, 2);
    audio->set_position(w, 5.0); // past the end: ignored
    EXPECT_NEAR(audio->position(w), 0.0, 0.01);
    EXPECT_NEAR(audio->length(kTone), 0.5, 1e-9);
    // An unknown id has length 0 and is not treated as an error.
    EXPECT_EQ(audio->length(4242), 0.0);
}

TEST_P(AudioPlay, PauseHoldsThePositionAndResumeGoesOn) {
    const int v = audio->play(kLongTone, 2);
    run(0.2);
    audio->pause_all();
    // A paused voice still counts as playing; being paused is a separate state.
    EXPECT_TRUE(audio->is_playing(v));
    EXPECT_TRUE(audio->is_paused(v));
    EXPECT_LT(sounding_frames(run(0.3)), 10);
    // The 0.3 s rendered while paused do not move the position, so after 0.1 s more it reads 0.3.
    EXPECT_NEAR(audio->position(v), 0.2, 0.01);
    audio->resume(kLongTone);
    EXPECT_FALSE(audio->is_paused(v));
    run(0.1);
    EXPECT_NEAR(audio->position(v), 0.3, 0.01);
}

TEST_P(AudioPlay, PrioritiesDecideWhoGivesWay) {
    std::vector<int> loops;
    // Looped at priority 1, so every voice slot stays taken for the rest of the test.
    for (int i = 0; i < Audio::kMaxVoices; ++i) loops.push_back(audio->play(kLongTone, 1, true));
    // Priority 0 is below all the playing voices, so nothing gives way. The refusal is recorded as
    // an event, unlike a play of an unknown id.
    EXPECT_EQ(audio->play(kTone, 0), Audio::kNone);
    EXPECT_EQ(audio->events().back().kind, AudioEventKind::Refused);
    const int important = audio->play(kTone, 2);
    ASSERT_NE(important, Audio::kNone);
    EXPECT_FALSE(audio->is_playing(loops.front())); // the oldest of the lowest gave way
    EXPECT_TRUE(audio->is_playing(loops[1]));
    EXPECT_EQ(audio->playing_count(), Audio::kMaxVoices);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioPlay, ::testing::Values(AudioOutput::Loopback, AudioOutput::Mixer),
                         [](const auto& info) {
                             // Names the two runs of each test after their output, so a failure
                             // tells which mixing path it came from.
                             return std::string(info.param == AudioOutput::Loopback ? "Loopback" : "Mixer");
                         });

TEST(AudioDistance, LinearClampedModel) {
    EXPECT_DOUBLE_EQ(linear_clamped_gain(50, 100, 300, 1), 1.0);
    // (200 - 100) / (300 - 100) is one half, so half the gain is left.
    EXPECT_DOUBLE_EQ(linear_clamped_gain(200, 100, 300, 1), 0.5);
    EXPECT_DOUBLE_EQ(linear_clamped_gain(400, 100, 300, 1), 0.0);
    // The long-reaching hit: full within 320, barely fading at 400.
    EXPECT_GT(linear_clamped_gain(400, 320, 64000, 1), 0.99);
    EXPECT_DOUBLE_EQ(linear_clamped_gain(400, 64, 320, 1), 0.0);
    // Reference and maximum are equal, so the fading range is zero wide and dividing by it would
    // break. Within the reference the gain must still be full.
    EXPECT_DOUBLE_EQ(linear_clamped_gain(10, 100, 100, 1), 1.0);
}

} // namespace
} // namespace hvx
