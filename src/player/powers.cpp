#include "player/powers.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "frontend/screen_kinds.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/game_cont.h"

namespace hvx {

namespace {

// FISH: a special press starts a roll along the aim when standing, or
// keeps one going; the step runs the roll itself.
void fish_roll(Player& p) {
    World& w = p.world();
    const KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(p.index);
    if (k.press_spec[s] == 0 || !p.visible || p.canwalk != 1) return;
    if (p.speed < p.friction) p.direction = k.dir_fire[s];
    p.speed = 4;
    p.roll = 1;
    if (p.is_me != 0)
        if (UberCont* uc = uber(w))
            if (double* n = progress_slot(uc->ctot_uniq, character::fish)) *n += 1;
    const GameCont* gc = game_cont(w);
    if (skill_get(gc ? &gc->skills : nullptr, mutation::halvorax_butt)) snd_play(w, "sndFishRollUpg");
    else if (p.angle == 0) snd_play(w, "sndRoll");
}

} // namespace

void scrPowers(Player& p) {
    if (p.race == character::fish) fish_roll(p);
    // The tutorial's ability prompt moves on at a special press.
    World& w = p.world();
    TutorialCont* t = w.first<TutorialCont>();
    if (t && t->pos == 3 && t->doin == 0 && game(w)._KeyCont.press_spec[input_slot(p.index)] != 0) {
        t->alarm_[0] = 30;
        t->doin = 1;
    }
}

} // namespace hvx
