#include "bosses/bosses.h"

#include "render/snd.h"
#include "run/area_rows.h"
#include "run/game_cont.h"

namespace hvx {

HVX_REGISTER(boss_enemy)
HVX_REGISTER(HyperCrystal)
HVX_REGISTER(BallMum)
HVX_REGISTER(TechnoMancer)

void UnbuiltBoss::create() { create_unbuilt(*this); }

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

} // namespace hvx
