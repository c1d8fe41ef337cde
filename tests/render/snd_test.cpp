// The sound functions on a booted game: one voice per sound, pitch and gain
// kept on the sound, priorities and placement, ducking, hit falloff, the
// oasis's water sounds, pack replacements and the stream sound holders.
#include "support/build_paths.h"
#include "core/areas.h"
#include "core/log_capture.h"
#include "modding/resource_packs.h"
#include "player/player.h"
#include "projectiles/bursts.h"
#include "render/snd.h"
#include "render/sound_holders.h"
#include "sound_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hvx::test {
namespace {

// Whatever makes a sound: any instance will do.
HVX_KIND(Noisy, Instance)
HVX_REGISTER(Noisy)

using K = AudioEventKind;

// The stream that stands in for a pack's sound in the tests below.
const std::string kOgg = std::string(::hvx::test::fixtures_dir()) + "/audio/tone_mono.ogg";

// Each test boots its own game. The tests act through the sound functions and then read the
// audio's event log, so the log must hold nothing but what the test itself caused.
class Snd : public ::testing::Test {
  protected:
    // The booted game may already have played something. Stopping comes before clearing, because a
    // stop is an event too and would otherwise be left in the log.
    void SetUp() override {
        sw.audio.stop_all();
        sw.audio.clear_events();
    }
    // Gives the world a run in the given area. The reference lets a test move the same run to
    // another area later.
    GameCont& run_in(double area) {
        GameCont* gc = sw.w().create<GameCont>(0, 0);
        gc->area = area;
        return *gc;
    }
    // Makes a sound's caller at a place; only its position matters to the hit functions. The world
    // keeps the instance.
    Instance& at(double x, double y) { return *sw.w().create<Noisy>(x, y); }
    // The newest start in the log. With no start it records a failure and returns an empty event,
    // since calling back() on an empty list would be undefined.
    AudioEvent last_start() {
        const auto s = sw.starts();
        EXPECT_FALSE(s.empty());
        return s.empty() ? AudioEvent{} : s.back();
    }
    SoundWorld sw;
};

TEST_F(Snd, APlayCutsOffTheSoundsLastCopy) {
    const int s = sw.id("sndBlast");
    // Once by number and once by name: both must reach the same sound, or the second play would
    // not cut off the first.
    snd_play(sw.w(), s);
    snd_play(sw.w(), "sndBlast");
    const auto plays = sw.of(s, K::Play), stops = sw.of(s, K::Stop);
    ASSERT_EQ(plays.size(), 2u);
    ASSERT_EQ(stops.size(), 1u);
    // The stop must carry the first play's voice. Counting stops alone would not show which of the
    // two copies was silenced.
    EXPECT_EQ(stops[0].voice, plays[0].voice);
    EXPECT_TRUE(sw.audio.is_playing(plays[1].voice));
    EXPECT_EQ(sw.audio.playing_count(), 1);
    // Loops and shots keep to one voice too.
    snd_loop(sw.w(), s);
    snd_play_gun(sw.w(), s);
    EXPECT_EQ(sw.audio.playing_count(), 1);
}

TEST_F(Snd, EachFunctionPlaysWithItsPriorityAndPlacement) {
    // The player stands up and to the left of nothing else, so the offsets are easy to tell apart:
    // x is 100 - 130 = -30 and y is 100 - 60 = 40. Both sign and axis are therefore checked.
    Player* p = sw.w().create<Player>(100, 100);
    Instance& src = at(130, 60);
    // Plain plays have priority 2, shots 1, loops and hits 0. Only hits are placed, because only
    // they are given a caller instead of the world.
    struct Case {
        const char* what;
        std::function<void(SoundId)> call;
        AudioEventKind kind;
        int priority;
        bool positioned;
    } cases[] = {
        {"play", [&](SoundId s) { snd_play(sw.w(), s); }, K::Play, 2, false},
        {"pitch", [&](SoundId s) { snd_play_pitch(sw.w(), s, 0.1); }, K::Play, 2, false},
        {"pitchvol", [&](SoundId s) { snd_play_pitchvol(sw.w(), s, 0.1, 1); }, K::Play, 2, false},
        {"loop", [&](SoundId s) { snd_loop(sw.w(), s); }, K::Loop, 0, false},
        {"gun", [&](SoundId s) { snd_play_gun(sw.w(), s); }, K::Play, 1, false},
        {"gun big", [&](SoundId s) { snd_play_gun_big(sw.w(), s); }, K::Play, 1, false},
        {"gun small", [&](SoundId s) { snd_play_gun_small(sw.w(), s); }, K::Play, 1, false},
        {"hit", [&](SoundId s) { snd_play_hit(src, s); }, K::Play, 0, true},
        {"hit big", [&](SoundId s) { snd_play_hit_big(src, s); }, K::Play, 0, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a function that starts nothing fails in last_start and
        // does not pass on the event of the case before.
        sw.audio.clear_events();
        c.call(sw.id("sndHitWall"));
        const AudioEvent e = last_start();
        EXPECT_EQ(e.kind, c.kind) << c.what;
        EXPECT_EQ(e.priority, c.priority) << c.what;
        EXPECT_EQ(e.positioned, c.positioned) << c.what;
        if (c.positioned) {
            // The nearest player's offset from the caller.
            EXPECT_DOUBLE_EQ(e.x, p->x - src.x) << c.what;
            EXPECT_DOUBLE_EQ(e.y, p->y - src.y) << c.what;
        }
    }
}

TEST_F(Snd, PitchAndGainStayWithTheSound) {
    const int s = sw.id("sndHitWall");
    // A spread of 0 leaves only the middle of the range, so the pitch is exactly 1. That makes it
    // the way to undo an earlier random pitch.
    snd_play_pitch(sw.w(), s, 0);
    EXPECT_DOUBLE_EQ(last_start().pitch, 1);
    snd_play(sw.w(), s);
    EXPECT_DOUBLE_EQ(last_start().pitch, 1);

    // The gain is set on the sound and not on the voice, so the plain play that follows, which
    // names no gain, still starts at 0.5.
    snd_play_pitchvol(sw.w(), s, 0, 0.5);
    snd_play(sw.w(), s);
    EXPECT_DOUBLE_EQ(last_start().gain, 0.5);

    // The spread lies in [1 - r/2, 1 + r/2), and a plain play keeps it.
    double lo = 2, hi = 0;
    // A spread of 0.4 allows pitches from 0.8 up to 1.2. The checks at 0.85 and 1.15 show that
    // both ends are reached: each end strip is an eighth of the range, and for even draws the
    // chance that 200 of them all miss one is about 10 to the power -12.
    for (int i = 0; i < 200; ++i) {
        snd_play_pitch(sw.w(), s, 0.4);
        const double pitch = last_start().pitch;
        lo = std::min(lo, pitch), hi = std::max(hi, pitch);
        // The plain play draws no pitch of its own, so it must repeat the last one exactly.
        snd_play(sw.w(), s);
        EXPECT_DOUBLE_EQ(last_start().pitch, pitch);
    }
    EXPECT_GE(lo, 0.8);
    EXPECT_LT(hi, 1.2);
    EXPECT_LT(lo, 0.85);
    EXPECT_GT(hi, 1.15);
}

// Each step closes 40% of the gap to full volume. After snd_play_gun the level is 0.3, then 0.3 +
// 0.7 * 0.4 = 0.58, then 0.58 + 0.42 * 0.4 = 0.748. The other two rows follow the same rule from
// 0.33 and 0.6.
TEST_F(Snd, ShotsDuckTheEmitterWhichRecoversOverSteps) {
    struct Case {
        // Default arguments do not carry over to a function pointer, so the pitch spread has to be
        // passed at the call.
        void (*gun)(World&, SoundId, double);
        double duck, one_step, two_steps;
    } cases[] = {
        {snd_play_gun, 0.3, 0.58, 0.748},
        {snd_play_gun_big, 0.33, 0.598, 0.7588},
        {snd_play_gun_small, 0.6, 0.76, 0.856},
    };
    sw.w().create<Player>(0, 0);
    Instance& src = at(0, 0);
    for (const Case& c : cases) {
        // Each case must start from full volume. Twenty steps shrink even the largest gap, 0.7, to
        // 0.7 * 0.6^20, about 0.00003, which is inside the tolerance.
        sw.frames(20);
        ASSERT_NEAR(sw.uc().mainvol, 1, 1e-4) << "recovered";
        snd_loop(sw.w(), "ambArea1");
        c.gun(sw.w(), sw.id("sndMachinegun"), 0.2);
        // The level is kept by the game and handed to the audio at once, without waiting for the
        // next step, so sounds started in the same step already feel it.
        EXPECT_DOUBLE_EQ(sw.uc().mainvol, c.duck);
        EXPECT_DOUBLE_EQ(sw.audio.emitter_gain(), c.duck);
        // The shot is not ducked itself; a plain play and a hit right after it are.
        EXPECT_DOUBLE_EQ(last_start().gain, 1);
        snd_play(sw.w(), "sndHitWall");
        EXPECT_NEAR(last_start().gain, c.duck, 1e-12);
        // The caller stands on the player, so distance takes nothing off and the gain shows the
        // duck alone.
        snd_play_hit(src, "sndHitMetal");
        EXPECT_NEAR(last_start().gain, c.duck, 1e-12);
        sw.frame();
        EXPECT_NEAR(sw.audio.emitter_gain(), c.one_step, 1e-12);
        sw.frame();
        EXPECT_NEAR(sw.uc().mainvol, c.two_steps, 1e-12);
    }
}

// A hit is full up to 64 px and fades to nothing over the next 256: at 192 it is 1 - 128 / 256 =
// 0.5. A big hit is full up to 320 px and fades over 63680: at 32160 it is 1 - 31840 / 63680 =
// 0.5. Both stay at 0 beyond their range and never turn negative.
TEST_F(Snd, HitsFadeWithTheDistanceToTheNearestPlayer) {
    sw.w().create<Player>(10000, 10000);
    sw.w().create<Player>(20000, 10000); // farther: not the one heard from
    struct Case {
        double distance, hit, big;
    } cases[] = {
        {0, 1, 1},       {64, 1, 1},    {192, 0.5, 1}, {320, 0, 1}, {400, 0, 1 - 80.0 / 63680},
        {32160, 0, 0.5}, {64000, 0, 0}, {70000, 0, 0},
    };
    for (const Case& c : cases) {
        // The caller is moved left of the first player, so the offset to that player is the plain
        // distance, and the second player is always 10000 px farther away.
        Instance& src = at(10000 - c.distance, 10000);
        snd_play_hit(src, "sndHitWall", 0);
        EXPECT_NEAR(last_start().gain, c.hit, 1e-9) << c.distance;
        snd_play_hit_big(src, "sndHitWall", 0);
        EXPECT_NEAR(last_start().gain, c.big, 1e-9) << c.distance;
        // The placement is not cut off with the gain: at 70000 px both gains are 0, yet the sound
        // still starts and carries its full offset.
        EXPECT_DOUBLE_EQ(last_start().x, c.distance);
    }
}

TEST_F(Snd, WithNoPlayerHitsArePlacedFromTheViewCentre) {
    // No player is created in this test, so the view's position is the only thing the placement
    // can come from.
    sw.uc().view_xview_val = 500;
    sw.uc().view_yview_val = 300;
    const LoadGlobals& view = sw.gw.g().load;
    Instance& src = at(560, 400);
    // Taken before the call, because finding the place to listen from must not leave the caller
    // moved or turned.
    const double before_x = src.x, before_dir = src.direction;
    snd_play_hit(src, "sndHitWall");
    // The listening point is the middle of the view: its left edge plus half its width, less the
    // caller's x. The height works alike.
    EXPECT_DOUBLE_EQ(last_start().x, 500 + view.view_width_val / 2 - 560);
    EXPECT_DOUBLE_EQ(last_start().y, 300 + view.view_height_val / 2 - 400);
    EXPECT_EQ(src.x, before_x) << "the caller is left as it was";
    EXPECT_EQ(src.direction, before_dir);
}

// Shots become water_gun, except that a swing given to snd_play_gun stays a swing; the big and
// small variants change even that. snd_play_hit_big turns the blasts into water_blast, or
// water_blast_small for the small one, and leaves other sounds alone. Plain plays and ordinary
// hits are never changed.
TEST_F(Snd, TheOasisPlaysWaterSounds) {
    Instance& src = at(0, 0);
    const int shot = sw.id("sndMachinegun"), blast = sw.id("sndBlast"), small = sw.id("sndBlastSmall");
    struct Case {
        const char* what;
        std::function<void(SoundId)> call;
        SoundId given, oasis;
    } cases[] = {
        {"gun", [&](SoundId s) { snd_play_gun(sw.w(), s); }, static_cast<SoundId>(shot), snd_id::water_gun},
        {"gun swing", [&](SoundId s) { snd_play_gun(sw.w(), s); }, snd_id::water_swing, snd_id::water_swing},
        {"big swing", [&](SoundId s) { snd_play_gun_big(sw.w(), s); }, snd_id::water_swing,
         snd_id::water_gun},
        {"small swing", [&](SoundId s) { snd_play_gun_small(sw.w(), s); }, snd_id::water_swing,
         snd_id::water_gun},
        {"big blast", [&](SoundId s) { snd_play_hit_big(src, s); }, static_cast<SoundId>(blast),
         snd_id::water_blast},
        {"big projectile", [&](SoundId s) { snd_play_hit_big(src, s); }, snd_id::blast_projectile,
         snd_id::water_blast},
        {"big blast big", [&](SoundId s) { snd_play_hit_big(src, s); }, snd_id::blast_big,
         snd_id::water_blast},
        {"big small", [&](SoundId s) { snd_play_hit_big(src, s); }, static_cast<SoundId>(small),
         snd_id::water_blast_small},
        {"big other", [&](SoundId s) { snd_play_hit_big(src, s); }, static_cast<SoundId>(shot),
         static_cast<SoundId>(shot)},
        {"hit blast", [&](SoundId s) { snd_play_hit(src, s); }, static_cast<SoundId>(blast),
         static_cast<SoundId>(blast)},
        {"plain", [&](SoundId s) { snd_play(sw.w(), s); }, static_cast<SoundId>(shot),
         static_cast<SoundId>(shot)},
    };
    // The same table runs first in the desert, where every sound must come out as given. This
    // shows that the area causes the changes below.
    GameCont& gc = run_in(area::desert);
    for (const Case& c : cases) {
        c.call(c.given);
        EXPECT_EQ(last_start().sound, c.given) << c.what << " outside the oasis";
    }
    gc.area = area::oasis;
    for (const Case& c : cases) {
        c.call(c.given);
        EXPECT_EQ(last_start().sound, c.oasis) << c.what;
    }
    // The water sound is played as it is, not looked up again.
    const int stream = sw.audio.create_stream(kOgg);
    ASSERT_GE(stream, 0);
    // The table is keyed by the sound's number as text. Giving water_gun a stream here would show
    // up in the next shot if the replaced sound went through the table again.
    sound_globals(sw.w()).customSounds[number_text(snd_id::water_gun)] = stream;
    snd_play_gun(sw.w(), shot);
    EXPECT_EQ(last_start().sound, snd_id::water_gun);
}

TEST_F(Snd, PackStreamsStandInWhereverTheSoundIsNamed) {
    const int loop = sw.id("sndFlameLoop");
    const int stream = sw.audio.create_stream(kOgg);
    ASSERT_GE(stream, 0);
    sound_globals(sw.w()).customSounds[number_text(loop)] = stream;
    EXPECT_EQ(custom_sound_check(sw.w(), loop), stream);
    // A stream's own number has no entry in the table and so comes back as it is. Code that
    // already holds a mapped sound can pass it on without harm.
    EXPECT_EQ(custom_sound_check(sw.w(), stream), stream) << "mapping twice changes nothing";

    const double voice = snd_loop(sw.w(), loop);
    ASSERT_EQ(sw.of(stream, K::Loop).size(), 1u);
    // The voice returned is that of the stream, so a caller that keeps it controls the sound that
    // is really heard.
    EXPECT_EQ(voice, sw.of(stream, K::Loop)[0].voice);
    // Asking and stopping go through the same table as starting. Otherwise a stream started under
    // the built-in name could not be found or stopped by that name.
    EXPECT_TRUE(snd_is_playing(sw.w(), loop));
    EXPECT_FALSE(sw.audio.is_playing(loop)) << "the built-in sound stays silent";
    snd_stop(sw.w(), loop);
    EXPECT_FALSE(sw.audio.is_playing(stream));

    snd_play(sw.w(), "sndFlameLoop");
    EXPECT_TRUE(snd_is_playing(sw.w(), "sndFlameLoop"));
    // Discarding empties the table and deletes the streams together. An entry left behind would
    // name a stream that no longer exists.
    discard_custom_sounds(sw.w());
    EXPECT_TRUE(sound_globals(sw.w()).customSounds.empty());
    EXPECT_FALSE(sw.audio.exists(stream));
    EXPECT_FALSE(snd_is_playing(sw.w(), loop)) << "back to the built-in sound, which is not playing";
}

// A pack sound the system's decoder would crash on is refused with a message
// naming it; the built-in sound stays and the game plays on.
TEST_F(Snd, AnUnreadablePackSoundIsRefusedAndTheGamePlaysOn) {
    const std::string bad = std::string(::hvx::test::fuzz_corpus_dir()) + "/ogg/residue_divides_by_zero.ogg";
    const int blast = sw.id("sndBlast");
    // Read before the failed replacement, so that the comparison at the end can show the built-in
    // sound was not swapped or emptied.
    const double length = sw.audio.length(blast);
    {
        // The capture lasts only for this block, so it takes in the two refused loads and not the
        // frames played afterwards.
        LogCapture log;
        EXPECT_EQ(sw.audio.create_stream(bad), Audio::kNone);
        EXPECT_FALSE(sw.audio.replace_sound(blast, bad));
        // One error from each call. The size is checked first, since the loop over the lines would
        // pass without a word on an empty list.
        ASSERT_EQ(log.errors.size(), 2u);
        for (const std::string& line : log.errors) {
            EXPECT_NE(line.find(bad), std::string::npos) << line;
            EXPECT_NE(line.find("make no code"), std::string::npos) << line;
        }
    }
    // The game must still step after the refusals, and the built-in sound must still start and
    // play.
    sw.frames(30);
    snd_play(sw.w(), blast);
    EXPECT_TRUE(sw.audio.is_playing(last_start().voice));
    EXPECT_DOUBLE_EQ(sw.audio.length(blast), length);
}

// A stream sound holder as the firing code makes one, and the bursts it watches.
template <class Holder, class Burst> struct Stream {
    World& w;
    const char *start, *loop, *end;
    Holder* holder = nullptr;
    // A holder is made only when there is none. A shot after a short pause therefore finds the old
    // one and does not start its sounds again.
    void fire() {
        w.create<Burst>(0, 0);
        if (!w.exists<Holder>()) holder = w.create<Holder>(0, 0);
    }
    void cease() { w.destroy_all(Burst::static_type()); }
};

// Fires, pauses for one step, fires again, then stops for good. Counts are totals since the test
// began, because the log is not cleared in between: the loop's count is 1 through the pause and 2
// only after a new holder is made.
template <class Holder, class Burst>
void stream_holder_lives_through_short_pauses(SoundWorld& sw, const char* start, const char* loop,
                                              const char* end) {
    Stream<Holder, Burst> s{sw.w(), start, loop, end};
    s.fire();
    // Making the holder starts both sounds at once, before any step has run.
    EXPECT_EQ(sw.of(start, K::Play).size(), 1u);
    EXPECT_EQ(sw.of(loop, K::Loop).size(), 1u);
    sw.frame();
    // Paused for exactly one step: the holder and its loop go on.
    s.cease();
    // The first step without a burst. The shot that follows comes before a second one can pass, so
    // the holder survives.
    sw.frame();
    s.fire();
    sw.frame();
    EXPECT_TRUE(sw.w().exists<Holder>());
    EXPECT_TRUE(sw.playing(loop));
    EXPECT_EQ(sw.of(loop, K::Loop).size(), 1u) << "not restarted";
    EXPECT_TRUE(sw.of(end, K::Play).empty());
    // Two steps: the end sound, and a new shot starts over.
    s.cease();
    sw.frame();
    // Still alive after one empty step, although there was an empty step earlier. The steps must
    // be counted afresh once a burst returns, or the two pauses would add up and end it here.
    EXPECT_TRUE(sw.w().exists<Holder>());
    sw.frame();
    EXPECT_FALSE(sw.w().exists<Holder>());
    EXPECT_FALSE(sw.playing(loop));
    // The end sound comes with the holder's end, in the second empty step, and only once.
    EXPECT_EQ(sw.of(end, K::Play).size(), 1u);
    s.fire();
    EXPECT_EQ(sw.of(start, K::Play).size(), 2u);
    EXPECT_EQ(sw.of(loop, K::Loop).size(), 2u);
}

TEST_F(Snd, StreamHoldersEndOnTheSecondStepWithoutABurst) {
    // This call ends with a shot, so a flame is still burning while the dragon is tested in the
    // same world. The counts are kept by sound, so they do not mix.
    stream_holder_lives_through_short_pauses<FlameSound, FlameBurst>(sw, "sndFlameStart", "sndFlameLoop",
                                                                     "sndFlameEnd");
    stream_holder_lives_through_short_pauses<DragonSound, DragonBurst>(sw, "sndDragonStart", "sndDragonLoop",
                                                                       "sndDragonEnd");
}

TEST_F(Snd, APackFlameLoopLoopsWhileTheFlameBurnsAndStopsWithTheEnd) {
    const int stream = sw.audio.create_stream(kOgg);
    ASSERT_GE(stream, 0);
    // Only the loop is replaced. The end sound keeps its built-in version, which is why it is
    // counted by its own name below.
    sound_globals(sw.w()).customSounds[number_text(sw.id("sndFlameLoop"))] = stream;
    Stream<FlameSound, FlameBurst> s{sw.w(), "sndFlameStart", "sndFlameLoop", "sndFlameEnd"};
    s.fire();
    // Three steps with the burst present: the holder must keep the stream running and not take it
    // for a loop that has stopped.
    sw.frames(3);
    EXPECT_TRUE(sw.audio.is_playing(stream));
    s.cease();
    // Two empty steps, the same limit as with built-in sounds. The holder has to stop the stream
    // through the table.
    sw.frames(2);
    EXPECT_FALSE(sw.audio.is_playing(stream));
    EXPECT_EQ(sw.of("sndFlameEnd", K::Play).size(), 1u);
}

// Loudness of each channel of an interleaved stereo mix.
std::pair<double, double> channel_rms(const std::vector<float>& mix) {
    double l = 0, r = 0;
    // The samples alternate left and right. Testing i + 1 keeps the second read in range if the
    // mix has an odd length.
    for (std::size_t i = 0; i + 1 < mix.size(); i += 2)
        l += mix[i] * mix[i], r += mix[i + 1] * mix[i + 1];
    // The sums are not divided by the number of samples. The channels are only compared with each
    // other, so the common factor would cancel.
    return {std::sqrt(l), std::sqrt(r)};
}

TEST(SndPan, AHitToThePlayersRightIsHeardOnTheRight) {
    // Uses its own world and not the fixture's, because it needs output rendered to memory where
    // the samples can be measured.
    SoundWorld sw(true, AudioOutput::Loopback);
    // The audio may come up with another output than the one asked for, and then there is no mix
    // to measure.
    if (sw.audio.output() != AudioOutput::Loopback)
        GTEST_SKIP() << "OpenAL Soft loopback is not available here";
    sw.w().create<Player>(1000, 1000);
    // The sound is tried 40 px to each side. A one-sided test would also pass if everything leaned
    // to the right. At 40 px the hit is still at full gain.
    for (double side : {1.0, -1.0}) {
        sw.audio.stop_all();
        sw.audio.render(4096); // flush what was playing
        snd_play_hit(*sw.w().create<Noisy>(1000 + 40 * side, 1000), "sndHitWall", 0);
        const auto [left, right] = channel_rms(sw.audio.render(4096));
        // Tells a silent mix apart from a wrongly panned one before the sides are compared.
        ASSERT_GT(left + right, 0);
        if (side > 0)
            EXPECT_GT(right, 1.5 * left);
        else
            EXPECT_GT(left, 1.5 * right);
    }
}

// Covers a negative number, one too large for an integer, one that is no number and one beyond the
// sounds there are. They must be turned away while still doubles, since converting NaN or 1e12 to
// an int is undefined or out of its range.
TEST_F(Snd, UnknownSoundsPlayNothing) {
    for (SoundId s : {-1.0, 1e12, std::nan(""), 999999.0}) {
        snd_play(sw.w(), s);
        snd_loop(sw.w(), s);
        snd_play_gun(sw.w(), s);
        snd_play_hit(at(0, 0), s);
        // Asking about an unknown sound answers no and does not fail.
        EXPECT_FALSE(snd_is_playing(sw.w(), s));
    }
    snd_play(sw.w(), "sndNoSuchSound");
    // Checked once at the end, and enough for all calls above, because the log was empty when the
    // test began.
    EXPECT_TRUE(sw.starts().empty());
}

} // namespace
} // namespace hvx::test
