#include "frontend/pause_button.h"

#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "frontend/back_button.h"
#include "frontend/screen_kinds.h"
#include "render/snd.h"
#include "run/depths.h"

namespace hvx {

HVX_REGISTER(PauseButton)

void PauseButton::create() {
    depth = depth::pause_button;
    image_speed = 0;
    light = clicked = hover = 0;
    appear = 2;
}

void PauseButton::step() {
    if (hover > 0) {
        hover *= 0.6;
        if (hover <= 0.5) hover = 0;
    } else {
        light = clicked;
    }
}

PauseButton* make_pause_button(World& world, double x, double y, PauseButtonKind kind) {
    auto* b = world.create<PauseButton>(x, y);
    b->image_index = static_cast<int>(kind);
    return b;
}

void scrMakePauseButtons(World& world) {
    const double vx = world.view_x, vy = world.view_y, w = world.view_w, h = world.view_h;
    const UberCont* uc = uber(world);
    make_pause_button(world, vx + w - 68, vy + h - 64, PauseButtonKind::settings);
    make_pause_button(world, vx + w - 78, vy + h - 32, PauseButtonKind::resume);
    make_pause_button(world, vx + 45, vy + h - 64, PauseButtonKind::menu);
    if (!(uc && uc->daily_run && !uc->weekly_run)) make_pause_button(world, vx + 60, vy + h - 32, PauseButtonKind::retry);
}

void scrUnpause(World& world) {
    world.activate_all();
    if (UberCont* uc = uber(world)) {
        scr_drop_pause_sprite(*uc);
        uc->paused = 0;
    }
    Game& g = game(world);
    // The tap that resumed must not fire.
    g._KeyCont.press_fire[input_slot(g.load.index)] = 0;
    if (world.audio) world.audio->resume_all();
}

namespace {

// Paused sounds must not come back after the run ends.
void silence(World& world) {
    if (!world.audio) return;
    world.audio->resume_all();
    world.audio->stop_all();
}

void confirmation(World& world, PauseButtonKind confirm, double confirm_x) {
    world.destroy_all(PauseButton::static_type());
    const double vx = world.view_x, vy = world.view_y, h = world.view_h;
    make_pause_button(world, vx + 52, vy + h - 48, PauseButtonKind::back);
    make_pause_button(world, vx + confirm_x, vy + h - 48, confirm);
}

} // namespace

void PauseButton::leftReleased() {
    World& w = world();
    if (w.exists<MenuOptions>()) return;
    snd_play(w, "sndUiClick");
    UberCont* uc = uber(w);
    const bool game_over = w.exists<GameOver>();
    switch (kind()) {
    case PauseButtonKind::menu:
    case PauseButtonKind::retry: {
        const bool menu = kind() == PauseButtonKind::menu;
        const PauseButtonKind confirm = menu ? PauseButtonKind::confirm_menu : PauseButtonKind::confirm_restart;
        if (game_over) { // the game-over screen asks nothing
            image_index = static_cast<int>(confirm);
            leftReleased();
            return;
        }
        confirmation(w, confirm, w.view_w - (menu ? 52 : 56));
        if (menu && save_get_num(w, "etc", "saving_tip", 0) == 0) save_set_val(w, "etc", "saving_tip", -1);
        break;
    }
    case PauseButtonKind::settings:
        w.create<MenuOptions>(0, 0);
        w.destroy_all(PauseButton::static_type());
        break;
    case PauseButtonKind::resume:
        scrUnpause(w);
        w.destroy_all(PauseButton::static_type());
        w.destroy_all(BackButton::static_type());
        break;
    case PauseButtonKind::back:
        w.destroy_all(PauseButton::static_type());
        scrMakePauseButtons(w);
        break;
    case PauseButtonKind::confirm_menu:
        silence(w);
        w.activate_all();
        if (uc) {
            uc->paused = 0;
            uc->want_menu2 = 1;
        }
        break;
    case PauseButtonKind::confirm_restart:
        silence(w);
        if (uc) uc->want_restart = 1;
        break;
    }
}

} // namespace hvx
