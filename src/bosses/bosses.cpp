/*
 * Helpers that bosses share: the loop count, the song check and two one-time voice lines, whose
 * memory lives in fields the caller passes in, so nothing is kept here.
 */
#include "bosses/bosses.h"

#include "engine/fields.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/area_rows.h"
#include "run/game_cont.h"

namespace hvx {

HVX_REGISTER(boss_enemy)

double boss_loops(World& w) {
    const GameCont* gc = game_cont(w);
    return gc ? gc->loops : 0;
}

bool boss_song_playing(World& w) {
    const GameCont* gc = game_cont(w);
    if (!gc) return false;
    const std::string_view name = area_row(gc->area).boss_song;
    return !name.empty() && snd_is_playing(w, custom_sound_check(w, name));
}

void boss_voice_below(enemy& b, double& said, double share, std::string_view sound) {
    // With a share of 0.5 and a max_hp of 100, 50 stays silent and 49 speaks.
    if (said != 0 || !(b.hp < b.max_hp * share)) return;
    said = 1;
    snd_play(b.world(), sound);
}

void boss_taunt(enemy& b, double& said, double& delay, std::string_view sound) {
    World& w = b.world();
    if (w.exists<Player>()) return;
    delay += 1;
    if (delay > 50 && said == 0) {
        said = 1;
        snd_play(w, sound);
    }
}

} // namespace hvx
