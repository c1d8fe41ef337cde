/*
 * Plays the game's sounds through the world's audio layer, if it has one. The public calls first
 * swap in a custom replacement, then stop the sound's running copy and start it again, some with a
 * random pitch. Effects and loops go through one shared emitter, shots play directly, and hits
 * play at an offset from the player. A shot lowers both the emitter's gain and mainvol, which hits
 * take as their gain, so shots stand out over the rest.
 */
#include "render/snd.h"

#include "core/areas.h"
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "run/game_cont.h"

#include <climits>
#include <cmath>

namespace hvx {

namespace {

// The emitter's falloff; it sits on the listener, so it never fades.
constexpr double kEmitterRef = 100, kEmitterMax = 300, kEmitterFactor = 1;
constexpr double kHitRef = 64, kHitMax = 320;
constexpr double kHitBigRef = 320, kHitBigMax = 64000;
// The gain a shot leaves the other sounds at: the lower the number, the more the shot stands out.
constexpr double kDuckGun = 0.3, kDuckGunBig = 0.33, kDuckGunSmall = 0.6;

enum Priority : int { loop_or_hit = 0, gun = 1, effect = 2 };

int as_id(SoundId s) { return snd_handle(s); }

// Null both without a sound layer and for a number that is no handle, so callers need one test for
// the two.
Audio* audio_for(World& w, SoundId snd) { return as_id(snd) >= 0 ? w.audio : nullptr; }

// The spread is drawn whether or not there is a sound layer, so runs with
// and without one draw alike.
void pitch_spread(World& w, SoundId snd, double spread) {
    // Centred on 1: a spread of 0.2 gives a pitch from 0.9 to 1.1.
    const double pitch = 1 + w.rand.random(spread) - spread / 2;
    if (Audio* a = audio_for(w, snd)) a->set_sound_pitch(as_id(snd), pitch);
}

void stop(World& w, SoundId snd) {
    if (Audio* a = audio_for(w, snd)) a->stop(as_id(snd));
}

double play_on_emitter(World& w, SoundId snd, int priority, bool loop = false) {
    Audio* a = audio_for(w, snd);
    if (!a) return -1;
    const int v = a->play_on_emitter(as_id(snd), priority, loop);
    // Gives callers -1 for each kind of failure, whatever number kNone is.
    return v == Audio::kNone ? -1 : v;
}

bool in_oasis(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->area == area::oasis;
}

void duck(World& w, double level) {
    // mainvol is set even without a sound layer; play_hit() reads it later as the gain of a hit.
    if (UberCont* uc = uber(w)) uc->mainvol = level;
    if (w.audio) w.audio->set_emitter_gain(level);
}

// Shots: `every` turns every shot in the oasis into the water gun, else
// all but the water swing.
void play_gun(World& w, SoundId snd, double spread, double duck_to, bool every) {
    snd = custom_sound_check(w, snd);
    // Comes after the custom swap, so in the oasis the water gun wins over a custom shot.
    if (in_oasis(w) && (every || snd != snd_id::water_swing)) snd = snd_id::water_gun;
    duck(w, duck_to);
    pitch_spread(w, snd, spread);
    stop(w, snd);
    // Played directly and not on the emitter, whose gain was lowered just above.
    if (Audio* a = audio_for(w, snd)) a->play(as_id(snd), Priority::gun);
}

void play_hit(Instance& caller, SoundId snd, double spread, double ref, double max) {
    World& w = caller.world();
    // Player minus source: a source at x = 100 with the player at 60 gives dx = -40, which the
    // listener set up in snd_open_emitter() hears on the right.
    double dx = 0, dy = 0;
    if (const Player* p = w.nearest<Player>(caller.x, caller.y)) {
        dx = p->x - caller.x;
        dy = p->y - caller.y;
    } else {
        // With no player, the middle of the view stands in as the listener's place.
        const LoadGlobals& view = game(w).load;
        const UberCont* uc = uber(w);
        const double vx = uc ? uc->view_xview_val : 0, vy = uc ? uc->view_yview_val : 0;
        dx = vx + view.view_width_val / 2 - caller.x;
        dy = vy + view.view_height_val / 2 - caller.y;
    }
    // Must stay ahead of the return below: the random draw has to happen without a sound layer
    // too.
    pitch_spread(w, snd, spread);
    stop(w, snd);
    Audio* a = audio_for(w, snd);
    if (!a) return;
    const UberCont* uc = uber(w);
    a->set_sound_gain(as_id(snd), uc ? uc->mainvol : 1.0);
    a->play_at(as_id(snd), dx, dy, 0, ref, max, 1, Priority::loop_or_hit);
}

} // namespace

int snd_handle(SoundId s) {
    // NaN, infinities, negatives and values past INT_MAX give -1; testing first keeps the cast in
    // range. A fraction is dropped: 12.7 gives 12.
    return std::isfinite(s) && s >= 0 && s <= static_cast<double>(INT_MAX) ? static_cast<int>(s) : -1;
}

SoundGlobals& sound_globals(World& world) { return game(world).part<SoundGlobals>(); }

SoundId snd_named(const World& world, std::string_view name) {
    return world.audio ? world.audio->find(name) : -1;
}

SoundId custom_sound_check(World& world, SoundId snd) {
    const auto& map = sound_globals(world).customSounds;
    if (map.empty()) return snd;
    // The map is keyed by the sound's number as text. A replacement is not looked up again, so
    // replacements do not chain.
    const auto it = map.find(number_text(snd));
    return it == map.end() ? snd : it->second;
}

void snd_open_emitter(UberCont& uc) {
    World& w = uc.world();
    // Set before the test for a sound layer, so mainvol has its full value without one.
    uc.mainvol = 1;
    if (!w.audio) return;
    w.audio->set_emitter_falloff(kEmitterRef, kEmitterMax, kEmitterFactor);
    w.audio->set_emitter_gain(uc.mainvol);
    // Offsets are player minus source, so a source to the player's right
    // lies at negative x: facing +z makes -x the listener's right.
    w.audio->set_listener_orientation({0, 0, 1}, {0, 1, 0});
    uc.mainsound = 0; // the layer has one emitter
}

void snd_play(World& world, SoundId snd) {
    snd = custom_sound_check(world, snd);
    // Stopping first keeps repeated calls from piling up copies of one sound.
    stop(world, snd);
    play_on_emitter(world, snd, Priority::effect);
}

void snd_play_pitch(World& world, SoundId snd, double spread) {
    snd = custom_sound_check(world, snd);
    stop(world, snd);
    pitch_spread(world, snd, spread);
    play_on_emitter(world, snd, Priority::effect);
}

void snd_play_pitchvol(World& world, SoundId snd, double spread, double gain) {
    snd = custom_sound_check(world, snd);
    stop(world, snd);
    pitch_spread(world, snd, spread);
    // Set after the stop and before the new start, so the new copy begins at this gain.
    if (Audio* a = audio_for(world, snd)) a->set_sound_gain(as_id(snd), gain);
    play_on_emitter(world, snd, Priority::effect);
}

// Returns the number of the looping voice, or -1 when nothing was started.
double snd_loop(World& world, SoundId snd) {
    snd = custom_sound_check(world, snd);
    stop(world, snd);
    return play_on_emitter(world, snd, Priority::loop_or_hit, true);
}

void snd_play_gun(World& world, SoundId snd, double spread) { play_gun(world, snd, spread, kDuckGun, false); }
void snd_play_gun_big(World& world, SoundId snd, double spread) { play_gun(world, snd, spread, kDuckGunBig, true); }
void snd_play_gun_small(World& world, SoundId snd, double spread) {
    play_gun(world, snd, spread, kDuckGunSmall, true);
}

void snd_play_hit(Instance& caller, SoundId snd, double spread) {
    // play_hit() does no custom lookup itself, so its callers pass a number already swapped.
    play_hit(caller, custom_sound_check(caller.world(), snd), spread, kHitRef, kHitMax);
}

void snd_play_hit_big(Instance& caller, SoundId snd, double spread) {
    World& w = caller.world();
    snd = custom_sound_check(w, snd);
    // The blasts are matched after the custom swap, so a blast with a replacement of another
    // number keeps that replacement in the oasis.
    if (in_oasis(w)) {
        if (snd == snd_id::blast || snd == snd_id::blast_projectile || snd == snd_id::blast_big)
            snd = snd_id::water_blast;
        else if (snd == snd_id::blast_small)
            snd = snd_id::water_blast_small;
    }
    play_hit(caller, snd, spread, kHitBigRef, kHitBigMax);
}

// The lookup is needed here as well: the copy that is playing runs under the replacement's number.
void snd_stop(World& world, SoundId snd) { stop(world, custom_sound_check(world, snd)); }

void snd_stop_all(World& world) {
    if (Audio* a = world.audio) a->stop_all();
}

bool snd_is_playing(World& world, SoundId snd) {
    // Asks about the replacement, since that is the sound the play calls started.
    snd = custom_sound_check(world, snd);
    Audio* a = audio_for(world, snd);
    return a && a->is_playing(as_id(snd));
}

} // namespace hvx
