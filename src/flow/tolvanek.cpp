/*
 * Turns a room entry into its screen inside create(), and otherwise stays alive to play the splash
 * cards. A saved run is restored first, then a menu request is honoured, then an existing GameCont
 * leads to the level-up screen or to generation. With none of these, mode and alarm 0 drive the
 * cards. The alarm, a click and the pad button all advance them through next_card(), which opens
 * the logo after the last one, while draw() reads mode to choose what to paint.
 */
#include "flow/tolvanek.h"

#include "bosses/scene_kinds.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/gpad_bindings.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "engine/data/files.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "flow/splash_cards.h"
#include "frontend/back_button.h"
#include "frontend/daily_list.h"
#include "frontend/logo.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/snapshot.h"

namespace hvx {

HVX_REGISTER(Tolvanek)
HVX_FIELDS(Tolvanek, t) {
    // The 0 to 3 range matches the four entries of kSplashCardFrames, which next_card() indexes by
    // mode.
    t.whole("mode", &Tolvanek::mode, 0, 3).number("da", &Tolvanek::da);
}

namespace {
// The old controllers go first, so that exactly one MusCont is left.
void replace_music(World& w) {
    w.destroy_all(MusCont::static_type());
    w.create<MusCont>(0, 0);
}
bool cinematic(const World& w) {
    return w.exists<Cinematic>();
}
} // namespace

void Tolvanek::create() {
    World& w = world();
    UberCont* uc = uber(w);
    scr_apply_view_size(w, false);

    const auto snapshot = work_file(w, kSnapshotFile);
    // Only without a GameCont, so that a run in progress is not replaced by the file. After a good
    // restore control simply carries on: the GameCont made by restore_run() leads into the level
    // branch below.
    if (!w.exists<GameCont>() && snapshot && file_exists(*snapshot)) {
        if (!restore_run()) return;
    }
    // Tested before GameCont, so a wish for the menu wins over a run that still exists.
    if (uc && uc->want_menu == 1) {
        open_menu();
        return;
    }
    if (GameCont* gc = w.first<GameCont>()) {
        if (!cinematic(w)) w.create<SpiralCont>(x, y);
        w.create<BackCont>(x, y);
        // One unspent point of any of the three kinds is enough to bring the level-up screen
        // before the next level.
        if (!cinematic(w) && (gc->skillpoints > 0 || gc->crownpoints > 0 || gc->ultrapoints > 0))
            w.create<LevCont>(x, y);
        else
            w.create<GenCont>(x, y);
        instance_destroy();
    } else {
        replace_music(w);
        snd_play(w, "sndSplash");
        mode = 0;
        alarm_[0] = kSplashCardFrames[0];
    }
    // The level branch gets here too, so the view offset is cleared for a level as well as for the
    // cards.
    da = 0;
    x = w.view_w / 2;
    y = w.view_h / 2;
    if (uc) uc->view_xview_val = uc->view_yview_val = 0;
}

// False when the restore failed and the program restarts.
bool Tolvanek::restore_run() {
    World& w = world();
    Game& g = game(w);
    // These exist before scrGameLoad() runs; on failure the restart follows and create() returns
    // at once.
    w.create<GameCont>(0, 0);
    w.create<Player>(0, 0);
    w.create<MusCont>(0, 0);
    if (UberCont* uc = uber(w)) uc->continued_run = 1;
    if (!scrGameLoad(w)) {
        // Kept aside, not deleted: no run is thrown away unseen.
        quarantine_snapshot(w);
        w.game_restart();
        return false;
    }
    // The step through long long wraps a seed outside 32 bits, so -1 becomes 4294967295; casting a
    // floating value that is out of range straight to the unsigned type would be undefined.
    w.rand.set_seed(static_cast<std::uint32_t>(static_cast<long long>(g.rng.seed())));
    g.is_server = 1; // a continued run is single play
    scrVolume(w);
    return true;
}

// Needs a controller: create() calls it only after checking that there is one. Both request flags
// are cleared here, or the persistent controller would bring the same screen back at the next room
// entry.
void Tolvanek::open_menu() {
    World& w = world();
    UberCont* uc = uber(w);
    if (uc->show_results == 0) {
        Logo* logo = w.create<Logo>(w.view_w / 2, w.view_h / 2);
        logo->alarm(1); // the buttons at once, without the logo animation
    } else {
        w.create<DailyList>(0, 0);
        w.create<BackButton>(0, 0);
        uc->show_results = 0;
    }
    uc->want_menu = 0;
    replace_music(w);
    if (!cinematic(w)) w.create<SpiralCont>(w.view_w / 2, w.view_h / 2);
    instance_destroy();
}

void Tolvanek::alarm(int n) {
    if (n == 0) next_card();
}

// Skipping a card sets the alarm afresh, so the next card still gets its full time: a click during
// card 1 starts card 2 with 90 frames. From card 3 the logo takes over and this instance ends.
void Tolvanek::next_card() {
    World& w = world();
    if (mode >= 3) {
        w.create<SpiralCont>(w.view_w / 2, w.view_h / 2);
        w.create<Logo>(w.view_w / 2, w.view_h / 2);
        instance_destroy();
        return;
    }
    mode += 1;
    alarm_[0] = kSplashCardFrames[static_cast<int>(mode)];
    snd_play(w, "sndSplashCard");
}

// A click or a touch anywhere ends the card.
void Tolvanek::globalLeftReleased() {
    // A release that arrives after next_card() has destroyed this instance must not create a
    // second logo.
    if (exists()) next_card();
}

void Tolvanek::step() {
    if (binding_pressed(world().input, game(world())._gpad_key.face1)) next_card();
}

// The cards: the view filled black, then the card centred.
void Tolvanek::draw() {
    World& w = world();
    // Half a picture per draw, about 60 over the card's 120 frames, and counted before the
    // renderer check like the random offsets below.
    if (mode == 0) da += 0.5;
    if (mode == 2) {
        // The glow's ten copies take their offsets from the runtime random
        // source every frame, drawn or not, so runs stay alike with and
        // without a renderer.
        for (int i = 0; i < 10; ++i) {
            glow_[i][0] = w.rand.random_range(-4, 4);
            glow_[i][1] = w.rand.random_range(-4, 4);
        }
    }
    Renderer* r = w.renderer;
    if (!r) return;
    const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
    r->draw_set_alpha(1);
    r->draw_set_colour(c_black);
    r->draw_rectangle(w.view_x, w.view_y, w.view_x + w.view_w, w.view_y + w.view_h, false);
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_valign(VAlign::Middle);
    switch (static_cast<int>(mode)) {
    case 0:
        if (w.sprites) r->draw_sprite(w.sprites->find("sprSaving"), da, cx, cy - 16);
        r->draw_set_colour(c_white);
        draw_text_hvx(w, cx, cy + 24, kSplashSavingText);
        break;
    case 1:
        r->draw_set_colour(c_gray);
        draw_text_hvx(w, cx, cy, kSplashToolText);
        break;
    case 2: {
        const int logo = w.sprites ? w.sprites->find("sprTolvanek") : -1;
        r->draw_sprite(logo, 0, cx, cy);
        r->draw_set_blend_mode(BlendMode::Add);
        for (const auto& g : glow_) r->draw_sprite_ext(logo, 0, cx + g[0], cy + g[1], 1, 1, 0, c_white, 0.1);
        r->draw_set_blend_mode(BlendMode::Normal);
        r->draw_set_font(font_find("fontSmall"));
        r->draw_set_valign(VAlign::Bottom);
        r->draw_set_colour(c_dkgray);
        draw_text_hvx(w, cx, w.view_y + w.view_h - 10, kSplashBuildNotice);
        // The other cards set no font, so card 3 would otherwise inherit fontSmall.
        r->draw_set_font(font_find("fntL"));
        break;
    }
    default:
        r->draw_set_colour(c_white);
        draw_text_hvx(w, cx, cy, kSplashCreditsText);
        break;
    }
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);
}

} // namespace hvx
