// The captain's TV in the scene after the win: the turn-on, then the local
// player's character walking to the seat and seated.
#include "bosses/after_win.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/snd.h"
#include "world/props.h"

#include <cmath>

namespace hvx {

namespace {
constexpr SoundId kSndTV = 219;
}

HVX_REGISTER(BigTV)
HVX_FIELDS(BigTV, t) {
    t.number("player", &BigTV::player)
        .asset("spr_sit", &BigTV::spr_sit)
        .asset("spr_gosit", &BigTV::spr_gosit)
        .asset("spr_pidle", &BigTV::spr_pidle)
        .asset("playersprite", &BigTV::playersprite)
        .number("drawframe", &BigTV::drawframe);
}

// The player's id and sprites are copied once; draw works from these copies and does not look the
// Player up again. With no local player the id stays noone and draw shows the set alone.
void BigTV::create() {
    prop::create();
    if (const Player* me = find_local_player(world())) {
        player = me->id;
        spr_sit = me->spr_sit;
        spr_gosit = me->spr_gosit;
        spr_pidle = me->spr_idle;
    }
    playersprite = spr_pidle;
    drawframe = 0;
    image_speed = 0.4;
}

// During the scene only the seated figure's frame counter advances here, and the prop's own begin
// step is skipped.
void BigTV::beginStep() {
    if (!world().exists<Cinematic>()) return prop::beginStep();
    drawframe += 0.4;
}

void BigTV::turn_on() {
    World& w = world();
    sprite_index = sprite_named(w, "sprBigTVTurnOn");
    image_index = 0;
    image_speed = 0.4;
    snd_play(w, kSndTV);
}

void BigTV::animationEnd() {
    World& w = world();
    // Only the end of the turn-on strip counts. The lit picture's animation also reaches its end,
    // and would otherwise set the alarm back each time.
    if (sprite_index != sprite_named(w, "sprBigTVTurnOn")) return;
    spr_idle = sprite_index = sprite_named(w, "sprBigTVOn");
    alarm_[0] = 15;
}

void BigTV::alarm(int n) {
    if (n != 0) return prop::alarm(n);
    // The figure stands idle until this alarm; the walk then starts from its first frame.
    playersprite = spr_gosit;
    drawframe = 0;
}

void BigTV::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    if (sprite_index >= 0) r->draw_sprite(static_cast<int>(sprite_index), image_index, x, y);
    if (!w.exists<Cinematic>() || sprite_index != sprite_named(w, "sprBigTVOn") || player == noone) return;
    if (playersprite == spr_gosit) {
        const SpriteInfo* info = sprite_at(w.sprites, spr_gosit);
        // Drawing is what moves the walk on to sitting. At 0.4 frames a step, a strip of 10 frames
        // takes about 25 steps.
        if (info && drawframe >= info->frames) {
            playersprite = spr_sit;
            drawframe = 0;
        }
    }
    if (playersprite >= 0) r->draw_sprite(static_cast<int>(playersprite), drawframe, x, y);
    const double lines = sprite_named(w, "sprBigTVLines");
    // The lines flicker with the frame counter: 3.6 rounds to 4 and gives 0.1, while 4.8 rounds to
    // 5 and gives 0.15.
    const double alpha = static_cast<long long>(std::round(drawframe)) % 4 == 0 ? 0.1 : 0.15;
    if (lines >= 0) r->draw_sprite_ext(static_cast<int>(lines), 0, x, y, 1, 1, 0, c_white, alpha);
}

} // namespace hvx
