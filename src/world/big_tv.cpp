#include "world/big_tv.h"

#include "bosses/scene_kinds.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ability_objects.h"
#include "player/player.h"
#include "player/skills.h"
#include "render/pen.h"
#include "run/game_cont.h"
#include "weapons/weapon_table.h"
#include "world/fx.h"

#include <cmath>

namespace hvx {

namespace {
constexpr double kFrameStep = 0.4;
constexpr double kSitDelay = 15;

double weapon_sprite(WeaponId wep) { return WeaponTable{}.wep_sprt(wep).value_or(-1); }
} // namespace

HVX_REGISTER(BigTV)
HVX_FIELDS(BigTV, t) {
    t.number("player", &BigTV::player)
        .asset("spr_sit", &BigTV::spr_sit)
        .asset("spr_gosit", &BigTV::spr_gosit)
        .asset("spr_pidle", &BigTV::spr_pidle)
        .asset("playersprite", &BigTV::playersprite)
        .number("drawframe", &BigTV::drawframe);
}

void BigTV::create() {
    prop::create();
    image_xscale = 1;
    if (const Player* p = find_local_player(world())) {
        player = p->id;
        spr_sit = p->spr_sit;
        spr_gosit = p->spr_gosit;
        spr_pidle = p->spr_idle;
    }
    playersprite = spr_pidle;
    drawframe = 0;
    image_speed = kFrameStep;
}

void BigTV::beginStep() {
    if (!world().exists<Cinematic>()) {
        prop::beginStep();
        return;
    }
    drawframe += kFrameStep;
}

void BigTV::turn_on() {
    sprite_index = sprite_named(world(), "sprBigTVTurnOn");
    image_index = 0;
}

void BigTV::animationEnd() {
    const World& w = world();
    if (sprite_index != sprite_named(w, "sprBigTVTurnOn")) return;
    sprite_index = spr_idle = sprite_named(w, "sprBigTVOn");
    alarm_[0] = kSitDelay;
}

void BigTV::alarm(int n) {
    if (n != 0) return;
    playersprite = spr_gosit;
    drawframe = 0;
}

void BigTV::draw() {
    World& w = world();
    Pen pen(w);
    pen.sprite(Pen::spr(sprite_index), image_index, x, y, image_xscale, image_yscale);
    const Player* p = w.find_as<Player>(player);
    if (!w.exists<Cinematic>() || sprite_index != sprite_named(w, "sprBigTVOn") || !p) return;
    if (playersprite == spr_gosit && drawframe >= pen.frames(Pen::spr(spr_gosit))) {
        playersprite = spr_sit;
        drawframe = 0;
    }
    if (p->wep != 0) pen.sprite(Pen::spr(weapon_sprite(p->wep)), 0, x + 1, y, 1, 1, 75);
    if (p->bwep != 0) pen.sprite(Pen::spr(weapon_sprite(p->bwep)), 0, x + 1, y, 1, 1, 110);
    pen.sprite(Pen::spr(playersprite), drawframe, x, y);
    const GameCont* gc = game_cont(w);
    if (skill_get(gc ? &gc->skills : nullptr, mutation::strong_spirit) && p->spirit != 0 &&
        !w.exists<StrongSpiritRefill>()) {
        const int halo = Pen::spr(sprite_named(w, "sprStrongSpirit"));
        const double hy = y - 2 + std::sin(p->spirit_y);
        pen.sprite(halo, p->spirit_index, x + 1, hy);
        pen.blend(BlendMode::Add);
        pen.sprite(halo, p->spirit_index, x + 1, hy);
        pen.blend(BlendMode::Normal);
    }
    pen.blend(BlendMode::Add);
    w.with<GammaGuts>([&](GammaGuts& g) {
        g.x = x;
        g.y = y;
        pen.sprite(Pen::spr(g.sprite_index), g.image_index, g.x, g.y, g.image_xscale, g.image_yscale);
    });
    pen.blend(BlendMode::Normal);
    const double lines = std::fmod(round_even(drawframe), 4) == 0 ? 0.1 : 0.15;
    pen.sprite(Pen::spr(sprite_named(w, "sprBigTVLines")), 0, x, y, 1, 1, 0, c_white, lines);
}

} // namespace hvx
