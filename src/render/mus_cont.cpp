/*
 * Keeps one current song and one ambience and changes them through cues, each of which is an
 * alarm. Events arm a cue with a delay in steps, alarm() sends it to the matching method, and that
 * method stops, chooses and starts the sounds. Since `song` and `amb` hold what was last chosen,
 * step() can apply the volume options and the ambience filter to them, and the next change knows
 * what to stop. Room changes arm the area cue or fall back to the title song.
 */
#include "render/mus_cont.h"

#include "bosses/scene_kinds.h"
#include "core/game.h"
#include "core/id_fields.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "engine/data/files.h"
#include "frontend/campfire.h"
#include "frontend/char_select.h"
#include "frontend/screen_kinds.h"
#include "player/ids.h"
#include "player/player.h"
#include "player/lev_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/area_rows.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "world/vault.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(MusCont)
HVX_FIELDS(MusCont, t) {
    t.asset("song", &MusCont::song)
        .asset("amb", &MusCont::amb)
        .number("ambfilter", &MusCont::ambfilter, 0, 1);
    area_field(t, "area", &MusCont::area);
    t.flag("wantmusic", &MusCont::wantmusic);
}

namespace {

// Steps of the ambience filter, compared with a little slack so that the
// sums of tenths take exactly eight steps each way.
constexpr double kFilterLow = 0.2, kFilterStep = 0.1, kFilterSlack = 1e-6;
// The menu song comes this many steps before the built-in title song ends.
constexpr double kTitleLead = 160;
constexpr double kMenuCueFloor = 30;
// After a level with no player nor menu (back to the title).
constexpr double kTitleAgain = 1268;
constexpr double kAfterBossDelay = 180;
constexpr double kStepsPerSecond = 30;

// Looks up a sound by name and lets a custom sound take its place, so the result can differ from
// the built-in id.
SoundId mapped(World& w, std::string_view name) { return custom_sound_check(w, snd_named(w, name)); }

double volume(double v) { return std::clamp(v, 0.0, 1.0); }

// Skips negative handles, which matters because `amb` can be -1.
void set_gain(World& w, SoundId snd, double gain) {
    if (w.audio && snd_handle(snd) >= 0) w.audio->set_sound_gain(snd_handle(snd), gain);
}

double length_of(World& w, SoundId snd) {
    return w.audio && snd_handle(snd) >= 0 ? w.audio->length(snd_handle(snd)) : 0;
}

// Some place within the sound; drawn whether or not there is a sound layer.
void random_position(World& w, SoundId snd) {
    const double at = w.rand.random(length_of(w, snd));
    if (w.audio && snd_handle(snd) >= 0) w.audio->set_position(snd_handle(snd), at);
}

// Tries four spellings, since file names may be case sensitive.
bool no_music_marker(World& w) {
    for (const char* name : {"nomusic.txt", "NOMUSIC.txt", "NOMUSIC.TXT", "nomusic.TXT"})
        if (const auto file = work_file(w, name); file && file_exists(*file)) return true;
    return false;
}

} // namespace

// Reaches every MusCont in the world; with none, the cue is dropped.
void MusCont::cue(World& world, MusicCue c, double delay) {
    world.with<MusCont>([&](MusCont& m) { m.arm(c, delay); });
}

void MusCont::create() {
    World& w = world();
    persistent = true;
    wantmusic = 1;
    area = 0;
    ambfilter = 1;
    song = mapped(w, "musTitle");
    amb = mapped(w, "ambMenu");

    // While the credits music plays, the title song is chosen but neither started nor followed by
    // a menu cue.
    if (!snd_is_playing(w, "musCredits")) {
        snd_play(w, song);
        const bool built_in = song == snd_named(w, "musTitle");
        // The lead applies to the built-in song only: 60 seconds gives 60 * 30 - 160 = 1640 steps,
        // while a custom song of that length gives 1800. Without a usable length the floor of 30
        // steps applies.
        double at = length_of(w, song) * kStepsPerSecond - (built_in ? kTitleLead : 0);
        if (at <= 0) at = kMenuCueFloor;
        arm(MusicCue::menu, at);
        snd_play(w, "sndNotice");
    }

    UberCont* uc = uber(w);
    // This has to precede the gains below, so that the zeroed options already silence the first
    // song.
    if (no_music_marker(w)) {
        wantmusic = 0;
        if (uc) uc->opt_musvol = uc->opt_ambvol = 0;
    }
    if (uc) {
        set_gain(w, song, uc->opt_musvol);
        set_gain(w, amb, uc->opt_ambvol);
    }
    scrVolume(w);
}

void MusCont::step() {
    World& w = world();
    const bool lowered = w.exists<GenCont>() || w.exists<LevCont>() || w.exists<SpiralCont>();
    if (lowered) {
        // Eight subtractions from 1 end a hair above 0.2; without the slack a ninth would take the
        // filter to 0.1.
        if (ambfilter > kFilterLow + kFilterSlack) ambfilter -= kFilterStep;
    } else if (ambfilter < 1 - kFilterSlack) {
        ambfilter += kFilterStep;
    }
    const UberCont* uc = uber(w);
    if (!uc || !w.audio) return;
    w.audio->set_master_gain(uc->opt_sndvol);
    // Set again each step, so a changed option or a newly chosen song gets its gain without
    // further calls. Only the ambience is filtered.
    set_gain(w, song, uc->opt_musvol);
    set_gain(w, amb, uc->opt_ambvol * ambfilter);
}

void MusCont::roomEnd() {
    World& w = world();
    // A pending after-boss song must not start in the next room.
    cancel(MusicCue::after_boss);
    if (w.exists<Player>() || w.exists<Menu>()) return;
    arm(MusicCue::menu, kTitleAgain);
    snd_stop(w, song);
    snd_stop(w, amb);
    // The title song is only chosen here, not started.
    song = mapped(w, "musTitle");
}

void MusCont::roomStart() {
    // Waits one step before choosing the area's song; credits and cinematics keep their own sound.
    if (!world().exists<Credits>() && !world().exists<Cinematic>()) arm(MusicCue::area, 1);
}

void MusCont::alarm(int n) {
    switch (static_cast<MusicCue>(n)) {
    case MusicCue::menu: menu_song(); break;
    case MusicCue::boss_cleared: boss_cleared(); break;
    case MusicCue::boss: boss_song(); break;
    case MusicCue::after_boss: after_boss(); break;
    case MusicCue::vault: vault_song(); break;
    case MusicCue::final_phase: final_phase(); break;
    case MusicCue::campfire: campfire(true); break;
    case MusicCue::campfire_always: campfire(false); break;
    case MusicCue::area: area_song(); break;
    default: break;
    }
}

// Loops the ambience from some place within it.
void MusCont::ambience_anywhere() {
    snd_loop(world(), amb);
    random_position(world(), amb);
}

void MusCont::area_song() {
    World& w = world();
    // The previous area is kept to tell a new area from another level of the same one.
    const double old = area;
    const GameCont* gc = game_cont(w);
    if (gc) area = gc->area;
    if (gc && gc->race == character::viz_ozi) {
        // That character hears the scrapyard's boss song all run long, from
        // its start at every level.
        snd_stop(w, song);
        snd_stop(w, amb);
        song = mapped(w, "musBossArea3");
        amb = -1;
        snd_loop(w, song);
        cancel(MusicCue::menu);
        return;
    }
    if (w.exists<Player>()) cancel(MusicCue::menu);
    const bool gone = !w.audio || !w.audio->exists(snd_handle(song));
    // The song runs on between levels of one area. It restarts if the area changed, it stopped, or
    // its sound no longer exists.
    if (area == old && snd_is_playing(w, song) && !gone) return;

    snd_stop(w, song);
    snd_stop(w, amb);
    const AreaRow& row = area_row(area);
    std::string_view name = row.song;
    // Later choices win: the alternative song needs proto 1, and a rogue as first player overrides
    // both where the area has such a song.
    if (!row.song_alt.empty() && gc && gc->proto == 1) name = row.song_alt;
    const Player* first = w.first<Player>();
    if (!row.song_race12.empty() && first && first->race == character::rogue) name = row.song_race12;
    song = mapped(w, name);
    // An area without an ambience of its own keeps the previous one, which is looped again below.
    if (!row.amb.empty()) amb = mapped(w, row.amb);
    snd_loop(w, song);
    ambience_anywhere();
}

void MusCont::menu_song() {
    World& w = world();
    const SoundId menu = mapped(w, "musMenu");
    // Keeps a repeated cue from restarting the menu song.
    if (snd_is_playing(w, menu)) return;
    snd_stop(w, mapped(w, "musTitle"));
    song = menu;
    snd_play(w, song);
    random_position(w, amb);
}

void MusCont::boss_cleared() {
    World& w = world();
    // The boss song is replaced by a piece played once, while the ambience loops under it.
    snd_stop(w, song);
    song = mapped(w, w.exists<CrownPed>() ? "musBossClearedVault" : "musBossCleared");
    amb = custom_sound_check(w, amb);
    snd_play(w, song);
    snd_loop(w, amb);
    // 180 steps are 6 seconds at 30 steps a second. The palace and the night area arm no follow-up
    // song.
    if (area != area::palace && area != area::night) arm(MusicCue::after_boss, kAfterBossDelay);
    random_position(w, amb);
}

void MusCont::boss_song() {
    World& w = world();
    snd_stop(w, song);
    snd_stop(w, amb);
    const GameCont* gc = game_cont(w);
    const std::string_view boss = gc ? area_row(gc->area).boss_song : std::string_view();
    // With no boss song for the area, or no run, the current song is started again from its
    // beginning.
    if (!boss.empty()) song = snd_named(w, boss);
    song = custom_sound_check(w, song);
    amb = custom_sound_check(w, amb);
    snd_loop(w, song);
    ambience_anywhere();
}

void MusCont::after_boss() {
    World& w = world();
    // Tested when the alarm fires, because the player may have gone during the delay.
    if (!w.exists<Player>() || area == area::palace || area == area::headquarters) return;
    song = mapped(w, "musAfterBoss");
    snd_loop(w, song);
}

void MusCont::vault_song() {
    World& w = world();
    // Only the song changes; the ambience is left as it is.
    snd_stop(w, song);
    song = mapped(w, "musVault");
    snd_loop(w, song);
}

void MusCont::final_phase() {
    World& w = world();
    // Stops every sound, not just the two held here. The new song plays once and the ambience
    // loops.
    snd_stop_all(w);
    song = mapped(w, "musBossArea0");
    amb = mapped(w, "ambFinalPhase");
    snd_play(w, song);
    ambience_anywhere();
}

void MusCont::campfire(bool only_at_campfire) {
    World& w = world();
    if (only_at_campfire && !w.exists<Campfire>()) return;
    snd_stop_all(w);
    // In this case `song` is left alone, so step() does not set the gain of the campfire music and
    // a later stop of `song` need not reach it.
    if (!only_at_campfire) {
        snd_play(w, mapped(w, "musCampfire"));
        return;
    }
    song = mapped(w, "musCampfire");
    snd_play(w, song);
    ambience_anywhere();
}

void scrVolume(World& world) {
    const UberCont* uc = uber(world);
    if (!uc) return;
    static constexpr std::string_view kMusic[] = {"sndBossWin", "musBossDead", "musThemeA", "musThemeB", "musThemeP",
                                                  "musBoss1",   "musBoss2",    "musBoss3",  "musBoss4A", "musBoss4B",
                                                  "musBoss5",   "musBoss6",    "musBoss7",  "musBoss8"};
    // Runs once per MusCont, so without one no volume changes. It covers sounds started by name,
    // which step() does not follow, and keeps each gain within 0 to 1.
    world.with<MusCont>([&](MusCont&) {
        if (!world.audio) return;
        world.audio->set_master_gain(volume(uc->opt_sndvol));
        set_gain(world, snd_named(world, "sndCarLoop"), volume(uc->opt_ambvol));
        for (std::string_view name : kMusic) set_gain(world, snd_named(world, name), volume(uc->opt_musvol));
    });
}

} // namespace hvx
