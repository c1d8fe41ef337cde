/*
 * Runs one unlock card from hidden instance to animated announcement. It stays invisible until
 * alarm 0 shows it and plays its sounds; from then on each draw both paints the card and advances
 * the animation held in splatimg and addy. A release closes it. Because race and skin arrive after
 * creation, they are checked when the card is used.
 */
#include "frontend/unlock_screen.h"

#include "core/print.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/ids.h"
#include "render/snd.h"
#include "run/depths.h"
#include "run/game_cont.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(UnlockScreen)
HVX_FIELDS(UnlockScreen, t) {
    t.number("race", &UnlockScreen::race)
        .number("skin", &UnlockScreen::skin)
        .number("splatimg", &UnlockScreen::splatimg)
        .number("addy", &UnlockScreen::addy);
}

void UnlockScreen::create() {
    // A card belongs to a run: made outside one, it goes at once.
    if (!game_cont(world())) {
        instance_destroy();
        return;
    }
    race = 1;
    skin = 0;
    splatimg = addy = 0;
    depth = depth::unlock_card;
    visible = false;
}

bool UnlockScreen::names_a_card() const {
    return id_index(race, 1, 15).has_value() && (skin == 0 || skin == 1);
}

void UnlockScreen::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    visible = true;
    snd_play(w, "sndUnlockScreen");
    if (names_a_card()) snd_play(w, "sndMutant" + number_text(race) + "Cnfm");
}

// A hidden card ignores releases, so clicks made during play do not remove it before it is shown.
void UnlockScreen::globalLeftReleased() {
    if (visible) instance_destroy();
}

// Drawn over the view: the veil, the portrait sliding up, the bars, the
// splat, then the name and "UNLOCKED" once the portrait has risen.
void UnlockScreen::draw() {
    if (!visible) return;
    World& w = world();
    if (!names_a_card()) {
        // draw runs again and again, so the flag limits the message to one per card.
        if (!reported_)
            printc(w, "Unlock card for character " + number_text(race) + " skin " + number_text(skin) +
                          " names no card; nothing shown",
                   log_colour::red);
        reported_ = true;
        return;
    }
    Renderer* r = w.renderer;
    const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
    const double cx = vx + vw / 2, bottom = vy + vh;
    const bool b = skin == 1;
    if (r) {
        r->draw_set_colour(c_black);
        r->draw_set_alpha(0.6);
        r->draw_rectangle(vx, vy, vx + vw, bottom, false);
        r->draw_set_alpha(1);
    }
    // The first two draws have no portrait. The third draws it at offset 0 and raises addy to 1,
    // which lets the name appear; the fourth raises it to 2 and adds the "UNLOCKED" text.
    if (splatimg >= 2) {
        if (r) r->draw_sprite(r->sprite_find(b ? "sprBigPortraitB" : "sprBigPortrait"), race, cx - 60, bottom - 48 + addy);
        addy = std::min(addy + 1, 2.0);
    }
    if (r) {
        r->draw_set_colour(c_black);
        r->draw_rectangle(vx, vy, vx + vw, vy + 31, false);
        r->draw_rectangle(vx, bottom - 32, vx + vw, bottom, false);
        r->draw_sprite(r->sprite_find("sprSkillSplat"), splatimg, cx, bottom - 20);
        // Three black copies, to the right, below and diagonally, go down first so that the
        // coloured sprite covers them.
        auto shadowed = [&](int spr, double frame, double x, double y) {
            for (const auto& [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}})
                r->draw_sprite_ext(spr, frame, x + dx, y + dy, 1, 1, 0, c_black, 1);
            r->draw_sprite(spr, frame, x, y);
        };
        if (addy > 0)
            shadowed(r->sprite_find(b ? "sprBigNameCenteredB" : "sprBigNameCentered"), race, cx, bottom - 62 - addy);
        if (addy > 1) shadowed(r->sprite_find("sprTextUnlocked"), 0, cx, bottom - 24 - addy);
    }
    splatimg = std::min(splatimg + 1, 3.0);
}

} // namespace hvx
