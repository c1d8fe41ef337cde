// The music controller on a booted game: the menu-song cue's timing, the
// no-music marker, the ambience filter, cue order, the area songs and the
// boss cues, the title after a run, and the volume list.
#include "support/build_paths.h"
#include "core/areas.h"
#include "engine/audio/pcm.h"
#include "frontend/campfire.h"
#include "frontend/screen_kinds.h"
#include "player/ids.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "sound_world.h"
#include "world/vault.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

using K = AudioEventKind;

const std::string kSong = std::string(::hvx::test::fixtures_dir()) + "/audio/song_24s.ogg";
const std::string kTone = std::string(::hvx::test::fixtures_dir()) + "/audio/tone_mono.ogg";

// Zero samples at the default rate of `Pcm`, enough for the given time. It gives a sound of known
// length, which is all the alarm test needs.
Pcm silence(double seconds) {
    Pcm p;
    p.samples.assign(static_cast<std::size_t>(seconds * p.rate), 0);
    return p;
}

// Each test gets its own fixture and so its own `SoundWorld`; songs, cues and volumes do not carry
// over from one test to the next.
class Music : public ::testing::Test {
  protected:
    void SetUp() override { sw.frames(2); } // past the title's first area cue
    // Looks the controller up on each call because `fresh()` replaces it, so a reference kept from
    // before would dangle. One must exist, as the result is dereferenced unchecked.
    MusCont& mc() { return *sw.w().first<MusCont>(); }
    // Replaces the controller with a new one in silence. The events are cleared after the stops
    // and before the creation, so the log then holds only what the new controller did as it was
    // created.
    MusCont& fresh() {
        sw.w().destroy_all(MusCont::static_type());
        sw.audio.stop_all();
        sw.audio.clear_events();
        return *sw.w().create<MusCont>(0, 0);
    }
    // A run in an area with a player in it.
    GameCont& run(double area) {
        // The run and its player are made once and reused, so a second call changes just the area.
        // Race and proto keep the values an earlier step gave them.
        if (!gc) gc = sw.w().create<GameCont>(0, 0);
        if (!sw.w().exists<Player>()) sw.w().create<Player>(10016, 10016);
        gc->area = area;
        return *gc;
    }
    // Posts the cue and runs the one frame that carries it out, so callers can check the result at
    // once. Tests that need several cues in the same frame call `MusCont::cue` directly.
    void cue(MusicCue c) {
        MusCont::cue(sw.w(), c);
        sw.frame();
    }
    double song() { return mc().song; }
    double amb() { return mc().amb; }
    SoundWorld sw;
    GameCont* gc = nullptr;
};

TEST_F(Music, TheMenuSongComesNearTheTitlesEnd) {
    const int title = sw.id("musTitle");
    // The built-in title: its length less 160 steps, or 30 when that is none.
    EXPECT_EQ(fresh().alarm_[0], 30) << "a 3 s placeholder";
    EXPECT_EQ(sw.of(title, K::Play).size(), 1u);
    EXPECT_EQ(sw.of("sndNotice", K::Play).size(), 1u);
    // The sound is swapped before `fresh()` because the alarm is worked out when the controller is
    // created. Ten seconds at 30 steps each make 300, less 160 leaves 140; the 3 s title gave 90 -
    // 160, below zero, hence the 30.
    ASSERT_TRUE(sw.audio.set_sound(title, silence(10), "musTitle"));
    EXPECT_EQ(fresh().alarm_[0], 300 - 160);
    // A pack's title: its whole length.
    const int stream = sw.audio.create_stream(kSong);
    ASSERT_GE(stream, 0);
    // A pack's replacement is keyed by the built-in sound's number written as text. With this
    // entry in place, the title resolves to the stream.
    sound_globals(sw.w()).customSounds[number_text(title)] = stream;
    MusCont& m = fresh();
    EXPECT_EQ(m.song, stream);
    EXPECT_NEAR(m.alarm_[0], sw.audio.length(stream) * 30, 1e-9);
    EXPECT_EQ(sw.of(stream, K::Play).size(), 1u);
    // While the credits song plays the title stays silent.
    snd_play(sw.w(), "musCredits");
    sw.audio.clear_events();
    // Created beside the old controller and not through `fresh()`, which would stop the credits
    // song this case depends on.
    sw.w().create<MusCont>(0, 0);
    EXPECT_TRUE(sw.of(stream, K::Play).empty());
    EXPECT_TRUE(sw.of("sndNotice", K::Play).empty());
}

TEST(MusicMarker, AnyOfTheFourSpellingsSilencesMusicAndAmbience) {
    for (const char* name : {"nomusic.txt", "NOMUSIC.txt", "NOMUSIC.TXT", "nomusic.TXT"}) {
        // Every spelling gets a newly booted world, with the empty file written by the setup
        // callback given to the constructor. The file's presence is enough; it has no content.
        SoundWorld sw(true, AudioOutput::Mixer, [name](TempDir& d) { d.write(name, ""); });
        const MusCont& m = *sw.w().first<MusCont>();
        EXPECT_EQ(m.wantmusic, 0) << name;
        EXPECT_EQ(sw.uc().opt_musvol, 0) << name;
        EXPECT_EQ(sw.uc().opt_ambvol, 0) << name;
        EXPECT_EQ(sw.audio.sound_gain(sw.id("musTitle")), 0) << name;
        sw.frame();
        EXPECT_EQ(sw.audio.sound_gain(static_cast<int>(m.amb)), 0) << name;
        // Effects are still heard.
        EXPECT_EQ(sw.audio.master_gain(), 1) << name;
        EXPECT_EQ(sw.of("sndNotice", K::Play).at(0).gain, 1) << name;
    }
    // The control case: with no marker, music is wanted and the title plays at full gain, so the
    // zeros above come from the file.
    SoundWorld plain;
    EXPECT_EQ(plain.w().first<MusCont>()->wantmusic, 1);
    EXPECT_EQ(plain.audio.sound_gain(plain.id("musTitle")), 1);
}

TEST_F(Music, TheAmbienceDropsToAFifthInEightStepsWhileALevelIsBuiltAndClimbsBack) {
    // A volume other than 1 shows that the filter multiplies the option: 0.5 x 0.2 = 0.1 at the
    // bottom, and 0.5 again once the filter is back at 1.
    sw.uc().opt_ambvol = 0.5;
    for (const TypeInfo* screen : {&SpiralCont::static_type(), &LevCont::static_type()}) {
        ASSERT_EQ(mc().ambfilter, 1);
        Instance* s = sw.w().create_instance(*screen, 0, 0);
        std::vector<double> down, up;
        // Eight steps of 0.1 take the filter from 1 to 0.2. The two further frames show that it
        // stops there and does not go on falling.
        for (int i = 0; i < 10; ++i)
            sw.frame(), down.push_back(mc().ambfilter);
        EXPECT_NEAR(sw.audio.sound_gain(static_cast<int>(amb())), 0.1, 1e-9);
        s->instance_destroy();
        for (int i = 0; i < 10; ++i)
            sw.frame(), up.push_back(mc().ambfilter);
        const double want_down[] = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.2, 0.2};
        const double want_up[] = {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0, 1.0};
        for (int i = 0; i < 10; ++i) {
            EXPECT_NEAR(down[i], want_down[i], 1e-9) << screen->name << " step " << i;
            EXPECT_NEAR(up[i], want_up[i], 1e-9) << screen->name << " step " << i;
        }
        EXPECT_NEAR(sw.audio.sound_gain(static_cast<int>(amb())), 0.5, 1e-9);
        // Set back to exactly 1 because the climb is checked only to within 1e-9, while the next
        // pass opens with an exact comparison.
        mc().ambfilter = 1;
    }
}

TEST_F(Music, CuesDueTogetherRunInAscendingOrder) {
    run(area::palace);
    sw.audio.clear_events();
    // Posted in the reverse of the expected order. If cues ran as posted, the boss cue would come
    // last and leave musBossArea7 as the song.
    MusCont::cue(sw.w(), MusicCue::final_phase);
    MusCont::cue(sw.w(), MusicCue::boss);
    sw.frame();
    // The boss song first, then the final phase stops every sound.
    const auto boss = sw.of("musBossArea7", K::Loop);
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_FALSE(sw.playing("musBossArea7"));
    EXPECT_EQ(song(), sw.id("musBossArea0"));
    EXPECT_EQ(amb(), sw.id("ambFinalPhase"));
    EXPECT_EQ(sw.of("musBossArea0", K::Play).size(), 1u) << "played once";
    EXPECT_TRUE(sw.playing("ambFinalPhase"));
    // Adding 1 lets both songs start on the same tick. The order itself shows in the final phase
    // having stopped the boss song and left its own as current.
    EXPECT_LT(boss[0].tick, sw.of("musBossArea0", K::Play)[0].tick + 1);
}

TEST_F(Music, EachAreaHasItsSongKeptAcrossItsLevels) {
    const int stream = sw.audio.create_stream(kTone);
    // The rows run in sequence on one world, so `restarted` depends on the row above: the second
    // desert row expects no new loop because its song is already playing. `race` goes to the run,
    // `first_race` to the player, and a null `amb` means no ambience.
    struct Step {
        double area, proto, race, first_race;
        const char *song, *amb;
        bool restarted;
    } steps[] = {
        {area::desert, 0, 1, 1, "musArea1", "ambArea1", true},
        {area::desert, 0, 1, 1, "musArea1", "ambArea1", false}, // the next sub-level
        {area::sewers, 0, 1, 1, "musArea2", "ambArea2", true},
        {area::scrapyard, 1, 1, 1, "musArea3Alt", "ambArea3", true},
        {area::headquarters, 0, 1, 12, "musArea106Race12", "ambArea106", true},
        {area::crib, 0, 1, 1, "musArea107", "ambArea106", true}, // no ambience of its own
        {area::headquarters, 0, 1, 1, "musArea106", "ambArea106", true},
        {area::headquarters, 0, 13, 1, "musBossArea3", nullptr, true}, // VIZ OZI: every level
        {area::headquarters, 0, 13, 1, "musBossArea3", nullptr, true},
    };
    for (const Step& s : steps) {
        GameCont& g = run(s.area);
        g.proto = s.proto;
        g.race = s.race;
        sw.w().first<Player>()->race = s.first_race;
        // Leaves a menu song due in 50 steps, so that the -1 checked on its alarm below proves the
        // area cue cancelled it.
        MusCont::cue(sw.w(), MusicCue::menu, 50);
        sw.audio.clear_events();
        cue(MusicCue::area);
        const std::string where = std::to_string(static_cast<int>(s.area)) + " " + s.song;
        EXPECT_EQ(song(), sw.id(s.song)) << where;
        EXPECT_TRUE(sw.playing(s.song)) << where;
        EXPECT_EQ(sw.of(s.song, K::Loop).size(), s.restarted ? 1u : 0u) << where;
        EXPECT_EQ(mc().alarm_[0], -1) << "a player cancels the menu song";
        if (s.amb) {
            EXPECT_EQ(amb(), sw.id(s.amb)) << where;
            EXPECT_TRUE(sw.playing(s.amb)) << where;
        } else {
            EXPECT_EQ(amb(), -1) << where;
        }
    }
    // A pack's song that a reload discarded is picked again.
    run(area::desert).race = character::fish;
    // The race was put back to fish just before, since the last row left 13, which would pick the
    // boss song here too.
    cue(MusicCue::area);
    EXPECT_EQ(song(), sw.id("musArea1"));
    // Makes the stream the current song by hand and loops it, as if a pack had supplied it. The
    // area cue must keep it while it plays and return to musArea1 once the stream is destroyed.
    mc().song = stream;
    snd_loop(sw.w(), stream);
    cue(MusicCue::area);
    EXPECT_EQ(song(), stream) << "still playing: kept";
    sw.audio.destroy_stream(stream);
    cue(MusicCue::area);
    EXPECT_EQ(song(), sw.id("musArea1"));
}

TEST_F(Music, BossCuesPlayTheJingleThenTheAfterBossLoopOutsideTheLastAreas) {
    struct Case {
        double area;
        // Arming and playing are separate: headquarters sets the alarm but no loop follows when it
        // runs out, while the palace and night never set it.
        bool vault, after_boss_armed, after_boss_plays;
    } cases[] = {
        {area::desert, false, true, true},        {area::vault, true, true, true},
        {area::palace, false, false, false},      {area::night, false, false, false},
        {area::headquarters, false, true, false},
    };
    for (const Case& c : cases) {
        run(c.area);
        cue(MusicCue::area);
        // The crown pedestal is what selects the vault's jingle. It is destroyed at the end of
        // each case so that the next one hears the ordinary jingle.
        if (c.vault) sw.w().create<CrownPed>(0, 0);
        const double ambience = amb();
        sw.audio.clear_events();
        cue(MusicCue::boss_cleared);
        const char* jingle = c.vault ? "musBossClearedVault" : "musBossCleared";
        EXPECT_EQ(song(), sw.id(jingle)) << c.area;
        EXPECT_EQ(sw.of(jingle, K::Play).size(), 1u) << c.area;
        EXPECT_TRUE(sw.audio.is_playing(static_cast<int>(ambience))) << c.area;
        EXPECT_EQ(mc().alarm_[3], c.after_boss_armed ? 180 : -1) << c.area;
        // Runs the whole 180 step delay. This also uses up the alarm, so the next case can expect
        // -1 where nothing is armed.
        sw.frames(180);
        EXPECT_EQ(sw.of("musAfterBoss", K::Loop).size(), c.after_boss_plays ? 1u : 0u) << c.area;
        sw.w().destroy_all(CrownPed::static_type());
    }
}

TEST_F(Music, TheBossSongIsTheAreasOrTheCurrentSongAgain) {
    run(area::scrapyard);
    cue(MusicCue::area);
    cue(MusicCue::boss);
    EXPECT_EQ(song(), sw.id("musBossArea3"));
    EXPECT_TRUE(sw.playing("musBossArea3"));
    EXPECT_TRUE(sw.audio.is_playing(static_cast<int>(amb())));
    // The vault has no boss song of its own, so the boss cue falls back on the current one. The
    // area cue first makes that musArea100, and the cleared events leave the restart as the one
    // loop counted.
    run(area::vault);
    cue(MusicCue::area);
    sw.audio.clear_events();
    cue(MusicCue::boss);
    EXPECT_EQ(song(), sw.id("musArea100"));
    EXPECT_EQ(sw.of("musArea100", K::Loop).size(), 1u) << "restarted";
    cue(MusicCue::vault);
    EXPECT_EQ(song(), sw.id("musVault"));
    EXPECT_TRUE(sw.playing("musVault"));
}

TEST_F(Music, TheCampfireSongNeedsACampfire) {
    // Without a campfire the cue changes nothing and the title keeps playing. The same cue is
    // posted again once one exists.
    cue(MusicCue::campfire);
    EXPECT_TRUE(sw.of("musCampfire", K::Play).empty());
    EXPECT_TRUE(sw.playing("musTitle"));
    sw.w().create<Campfire>(0, 0);
    cue(MusicCue::campfire);
    EXPECT_EQ(song(), sw.id("musCampfire"));
    EXPECT_FALSE(sw.playing("musTitle"));
    EXPECT_TRUE(sw.audio.is_playing(static_cast<int>(amb())));
}

TEST_F(Music, LeavingARunWithoutAPlayerBringsTheTitleBack) {
    run(area::desert);
    cue(MusicCue::area);
    // Due in 100 steps, so it is still pending in `alarm_[3]` when the room ends.
    MusCont::cue(sw.w(), MusicCue::after_boss, 100);
    mc().roomEnd(); // with a player: only the after-boss loop is cancelled
    EXPECT_EQ(mc().alarm_[3], -1);
    EXPECT_EQ(song(), sw.id("musArea1"));
    sw.w().destroy_all(Player::static_type(), false);
    mc().roomEnd();
    EXPECT_EQ(mc().alarm_[0], 1268);
    // The title is already recorded as the current song but is not sounding yet, and the area's
    // song and ambience are silent too.
    EXPECT_EQ(song(), sw.id("musTitle"));
    EXPECT_FALSE(sw.playing("musTitle"));
    EXPECT_FALSE(sw.playing("musArea1"));
    EXPECT_FALSE(sw.audio.is_playing(static_cast<int>(amb())));
}

TEST_F(Music, VolumesAreClampedOntoTheMusicList) {
    struct Case {
        // The second case goes past both ends: 1.5 and 2 come down to 1, and -1 comes up to 0.
        double snd, mus, amb, want_snd, want_mus, want_amb;
    } cases[] = {{0.4, 0.5, 0.6, 0.4, 0.5, 0.6}, {1.5, -1, 2, 1, 0, 1}};
    for (const Case& c : cases) {
        sw.uc().opt_sndvol = c.snd, sw.uc().opt_musvol = c.mus, sw.uc().opt_ambvol = c.amb;
        scrVolume(sw.w());
        // The sound volume drives the master gain, while music and ambience are set sound by
        // sound. The names do not decide the group: sndCarLoop follows the ambience volume and
        // sndBossWin the music volume.
        EXPECT_DOUBLE_EQ(sw.audio.master_gain(), c.want_snd);
        EXPECT_DOUBLE_EQ(sw.audio.sound_gain(sw.id("sndCarLoop")), c.want_amb);
        for (const char* name :
             {"sndBossWin", "musBossDead", "musThemeA", "musThemeP", "musBoss4B", "musBoss8"})
            EXPECT_DOUBLE_EQ(sw.audio.sound_gain(sw.id(name)), c.want_mus) << name;
    }
}

} // namespace
} // namespace hvx::test
