/*
 * Draws the buttons of the pause and game-over screens and carries out what a press asks for. A
 * button's image_index is its kind, so leftReleased switches on the frame; the results art is the
 * exception and is tested before the kind. Going to the menu or restarting is only requested here,
 * through want_menu2 and want_restart on UberCont, while resuming happens at once through
 * resume_from_pause. PauseImage is a separate, shorter freeze that holds the world only until its
 * own first step.
 */
#include "frontend/pause_button.h"

#include "coop/buffer_send.h"
#include "coop/coop_codec.h"
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/text.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/audio/audio.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "frontend/back_button.h"
#include "frontend/game_over.h"
#include "frontend/menu_art.h"
#include "frontend/menu_button.h"
#include "frontend/screen_kinds.h"
#include "render/snd.h"
#include "run/depths.h"

namespace hvx {

HVX_REGISTER(PauseButton)
HVX_FIELDS(PauseButton, t) {
    t.flag("light", &PauseButton::light)
        .flag("clicked", &PauseButton::clicked)
        .number("hover", &PauseButton::hover)
        .number("appear", &PauseButton::appear);
}

void PauseButton::create() {
    depth = depth::pause_button;
    sprite_index = sprite_named(world(), "sprPauseButtons");
    image_speed = 0;
    light = clicked = hover = 0;
    appear = 2;
}

// The sign test keeps a button that has no sprite from counting as results when the name lookup
// comes back negative as well.
bool PauseButton::is_results() const {
    return sprite_index >= 0 && sprite_index == sprite_named(world(), "sprGameOverResults");
}

// Results is tested first because its frame may happen to equal the number of the settings kind.
bool PauseButton::available() const {
    return is_results() || kind() != PauseButtonKind::settings || screen_ready(LaterScreen::settings);
}

// The pointer writes clicked only when it enters or leaves, and light follows clicked only once
// hover is 0. A hover of 2 goes 1.2, 0.72, then 0.432, which is cut to 0, so light changes on the
// fourth step.
void PauseButton::step() {
    const bool over = pointer_over(*this);
    if (over != over_) clicked = over ? 1 : 0;
    over_ = over;
    if (hover > 0) {
        hover *= 0.6;
        if (hover <= 0.5) hover = 0;
    } else {
        light = clicked;
    }
}

// 0 means MENU was not pressed yet and -1 that it was, which leftReleased writes; both still show
// the tip, and another value hides it.
bool saving_tip_shows(World& world) {
    const double tip = save_get_num(world, "etc", "saving_tip", 0);
    return tip == 0 || tip == -1;
}

void PauseButton::draw() {
    World& w = world();
    // The lift is taken before appear counts down, so a new button is drawn 2 pixels high, then 1,
    // then in place. The count runs per draw, and also when there is no renderer.
    const double lift = hover + appear;
    if (appear > 0) appear -= 1;
    Renderer* r = w.renderer;
    if (!r) return;
    const int colour = !available() ? unavailable_colour(w) : light ? c_white : c_ltgray;
    draw_button(w, sprite_index, image_index, x, y - lift, colour);
    if (kind() == PauseButtonKind::confirm_menu && !is_results() && !w.exists<CoopController>() &&
        saving_tip_shows(w)) {
        r->draw_set_halign(HAlign::Centre);
        r->draw_set_valign(VAlign::Bottom);
        r->draw_set_colour(make_colour_rgb(59, 62, 67));
        r->draw_text(w.view_x + w.view_w / 2, w.view_y + w.view_h - 16, loc(w, kSavingTip));
        // Alignment is renderer state that outlives this call, so it goes back to left and top for
        // whatever draws next.
        r->draw_set_halign(HAlign::Left);
        r->draw_set_valign(VAlign::Top);
    }
}

PauseButton* make_pause_button(World& world, double x, double y, PauseButtonKind kind) {
    auto* b = world.create<PauseButton>(x, y);
    // create() picks the sprite and leaves the frame alone; this line is what decides the button's
    // kind.
    b->image_index = static_cast<int>(kind);
    return b;
}

void scrMakePauseButtons(World& world) {
    const double vx = world.view_x, vy = world.view_y, w = world.view_w, h = world.view_h;
    const UberCont* uc = uber(world);
    bake_menu_captions(world);
    make_pause_button(world, vx + w - 68, vy + h - 64, PauseButtonKind::settings);
    make_pause_button(world, vx + w - 78, vy + h - 32, PauseButtonKind::resume);
    make_pause_button(world, vx + 45, vy + h - 64, PauseButtonKind::menu);
    // PlayButton::act sets daily_run for a weekly run too, so testing daily_run alone would take
    // RETRY away from weekly runs.
    if (!(uc && uc->daily_run && !uc->weekly_run))
        make_pause_button(world, vx + 60, vy + h - 32, PauseButtonKind::retry);
}

void free_pause_picture(UberCont& uc) {
    World& w = uc.world();
    // Only a picture made at run time can go; a frame the renderer did not make stays.
    if (uc.pausespr >= 0 && w.renderer) w.renderer->sprite_delete(static_cast<int>(uc.pausespr));
    // With -1 stored, a second call deletes nothing.
    uc.pausespr = -1;
}

void scrUnpause(World& world) {
    world.activate_all();
    if (UberCont* uc = uber(world)) {
        free_pause_picture(*uc);
        uc->paused = 0;
    }
    Game& g = game(world);
    // The tap that resumed must not fire.
    g._KeyCont.press_fire[input_slot(g.load.index)] = 0;
    // The aim stick takes its place again (the fire button's, once touch play has one).
    world.with<JoystickAttack>([](JoystickAttack& j) { j.create(); });
    if (world.audio) world.audio->resume_all();
}

namespace {


// Paused sounds must not come back after the run ends.
void silence(World& world) {
    if (!world.audio) return;
    world.audio->resume_all();
    world.audio->stop_all();
}

// Swaps every pause button for a back and confirm pair. confirm_x counts from the view's left
// edge: in a view 320 wide, 320 - 52 puts the menu button at 268, mirroring the back button at 52.
// The pressed button is among those destroyed, so the caller must go on with locals only.
void confirmation(World& world, PauseButtonKind confirm, double confirm_x) {
    world.destroy_all(PauseButton::static_type());
    const double vx = world.view_x, vy = world.view_y, h = world.view_h;
    make_pause_button(world, vx + 52, vy + h - 48, PauseButtonKind::back);
    make_pause_button(world, vx + confirm_x, vy + h - 48, confirm);
}

} // namespace

// Presses are ignored while the settings screen is open. Several cases destroy this very button,
// so code after such a call must not touch members.
void PauseButton::leftReleased() {
    World& w = world();
    if (w.exists<MenuOptions>() || !available()) return;
    snd_play(w, "sndUiClick");
    UberCont* uc = uber(w);
    // Must stay ahead of the switch, because the frame of a results button says nothing about its
    // action.
    if (is_results()) {
        w.activate_all();
        if (uc) {
            uc->paused = 0;
            uc->want_menu2 = 1;
            uc->show_results = 1;
        }
        return;
    }
    const bool game_over = w.exists<GameOver>();
    switch (kind()) {
    case PauseButtonKind::menu:
    case PauseButtonKind::retry: {
        const bool menu = kind() == PauseButtonKind::menu;
        const PauseButtonKind confirm =
            menu ? PauseButtonKind::confirm_menu : PauseButtonKind::confirm_restart;
        // Turns this button into its confirm kind and runs the press again. The second pass lands
        // in a confirm case, which does not recurse.
        if (game_over) { // the game-over screen asks nothing
            image_index = static_cast<int>(confirm);
            leftReleased();
            return;
        }
        confirmation(w, confirm, w.view_w - (menu ? 52 : 56));
        // Written only from 0, so a later value that has hidden the tip is not turned back to -1.
        if (menu && save_get_num(w, "etc", "saving_tip", 0) == 0) save_set_val(w, "etc", "saving_tip", -1);
        break;
    }
    case PauseButtonKind::settings:
        w.create<MenuOptions>(0, 0);
        w.destroy_all(PauseButton::static_type());
        break;
    case PauseButtonKind::resume:
        // The peer is told first, then this side resumes. The peer resumes through
        // resume_from_pause, which sends nothing, so the message is not echoed back.
        if (game(w).coop == 1) {
            ByteBuffer unpause;
            write_empty(unpause, coop_kind::unpause);
            buffer_send(w, unpause.written());
        }
        resume_from_pause(w);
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

// ---------------------------------------------------------------- the freeze picture

HVX_REGISTER(PauseImage)
HVX_FIELDS(PauseImage, t) {
    t.number("surf", &PauseImage::surf);
}

// Its own id is spared, because it must still get the step that ends the freeze.
void PauseImage::create() { world().deactivate_all_except({id}); }

void PauseImage::step() {
    instance_destroy();
    world().activate_all();
}

void PauseImage::draw() {
    if (Renderer* r = world().renderer; r && surf >= 0) r->draw_surface(static_cast<int>(surf), x, y);
}

// Frees the owned surface; the -1 afterwards keeps a later draw or cleanup from using the freed
// index.
void PauseImage::cleanup() {
    if (Renderer* r = world().renderer; r && surf >= 0) r->surface_free(static_cast<int>(surf));
    surf = -1;
}

// Runs create() again on the existing controls rather than making new ones, after scrUnpause has
// activated them. JoystickAttack is not in the list because scrUnpause has already set it up.
void resume_from_pause(World& w) {
    scrUnpause(w);
    // The touch controls take their places and their state again.
    for (const TypeInfo* t : {&JoystickMove::static_type(), &ButtonActive::static_type(), &ButtonAct::static_type(),
                              &ButtonSwap::static_type()})
        w.with(*t, [](Instance& i) { i.create(); });
    w.destroy_all(PauseButton::static_type());
    w.destroy_all(BackButton::static_type());
}

} // namespace hvx
