/*
 * Builds, runs and removes the title screen's menu: a column of falling buttons and two corner
 * buttons. A button's frame number is also its choice, which decides what act opens and whether
 * the button is available. Opening a screen from here removes the whole menu, including the button
 * that was pressed, so those paths go on with the world and leave the button's own fields alone.
 */
#include "frontend/main_menu.h"

#include "coop/coop_menu.h"
#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "frontend/back_button.h"
#include "frontend/logo.h"
#include "frontend/screen_kinds.h"
#include "frontend/play_button.h"
#include "render/snd.h"

namespace hvx {

// The shared bases are not registered as object types, so each concrete button registers itself
// and takes in its base's field list.
HVX_REGISTER(MainMenuButton)
HVX_FIELDS(MainMenuButton, t) { MenuButtonLooks::fields(t); }
HVX_REGISTER(ButtonDiscord)
HVX_FIELDS(ButtonDiscord, t) { CornerButton::fields(t); }
HVX_REGISTER(ButtonAchievements)
HVX_FIELDS(ButtonAchievements, t) { CornerButton::fields(t); }

namespace {
bool choice_ready(MainMenuChoice c) {
    switch (c) {
    case MainMenuChoice::play:
    case MainMenuChoice::quit:
        return true;
    case MainMenuChoice::coop:
        return screen_ready(LaterScreen::coop_lobby);
    case MainMenuChoice::settings:
        return screen_ready(LaterScreen::settings);
    case MainMenuChoice::stats:
        return screen_ready(LaterScreen::stats);
    case MainMenuChoice::achievements:
        return screen_ready(LaterScreen::achievements);
    }
    // Reached only by a frame number outside the enum, which leaves the button greyed out.
    return false;
}
} // namespace

void MainMenuButton::create() {
    sprite_index = sprite_named(world(), "sprMenuButton");
    image_speed = 0;
}

void MainMenuButton::act() {
    World& w = world();
    switch (choice()) {
    case MainMenuChoice::play:
        scrPlayChoice(w);
        break;
    case MainMenuChoice::quit:
        scrQuitGame(w);
        break;
    case MainMenuChoice::coop:
        open_coop_lobby(w);
        break;
    case MainMenuChoice::settings:
        // This button is among those removed, so what follows uses only the world reference taken
        // at the top.
        remove_main_menu(w);
        w.create<MenuOptions>(w.view_x + w.view_w / 2, w.view_y + w.view_h / 2);
        // The flag is set in the running controller and in the save, so both agree.
        if (UberCont* uc = uber(w)) uc->checksettings = 1;
        save_set_val(w, "etc", "checksettings", 1);
        break;
    case MainMenuChoice::stats:
        w.create<BackButton>(0, 0);
        w.create<DrawStats>(0, 0);
        remove_main_menu(w);
        break;
    case MainMenuChoice::achievements:
        open_achievements(w); // plays the click itself
        // Returning here skips the click below, which would otherwise sound twice.
        return;
    default:
        return; // the co-op lobby: not available yet
    }
    snd_play(w, "sndUiClick");
}

// Room-end work comes first; the exit itself is only a request flag, so this call returns
// normally.
void scrQuitGame(World& world) {
    if (UberCont* uc = uber(world)) uc->roomEnd();
    game(world).want_exit = true;
}

// ---------------------------------------------------------------- corner buttons

void CornerButton::place() {
    const World& w = world();
    x = w.view_x + w.view_w - from_right();
    y = w.view_y + w.view_h - 16;
}

void CornerButton::step() {
    World& w = world();
    // Placed anew each step, so the button follows a view that moves or changes size.
    place();
    const bool over = pointer_over(*this);
    // Sound and blend change only when the pointer enters or leaves. The create methods therefore
    // set the light grey that matches over_ starting as false.
    if (over != over_) {
        if (over) snd_play(w, "sndUiHover");
        image_blend = over ? c_white : c_ltgray;
    }
    over_ = over;
}

void CornerButton::draw() {
    World& w = world();
    if (!w.renderer) return;
    // The unavailable colour overrides the hover blend, which step goes on updating.
    const int tint = available ? colour_from(image_blend) : unavailable_colour(w);
    w.renderer->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, 1, 1, 0, tint, 1);
}

void ButtonDiscord::create() {
    sprite_index = sprite_named(world(), "sprButtonDiscord");
    image_blend = c_ltgray;
    place();
}

void ButtonDiscord::leftPressed() {
    const std::string& link = game(world()).remote.invite_link;
    if (!link.empty()) game(world()).host->open_url(link);
}

void ButtonAchievements::create() {
    sprite_index = sprite_named(world(), "sprButtonAchievements");
    image_blend = c_ltgray;
    place();
    available = screen_ready(LaterScreen::achievements) ? 1 : 0;
}

void ButtonAchievements::leftPressed() {
    if (available) open_achievements(world());
}

// Shared by the menu entry and the corner button, so the click is played here and not by the
// callers.
void open_achievements(World& w) {
    w.create<BackButton>(0, 0);
    w.create<AchievementsMenu>(0, 0);
    remove_main_menu(w);
    snd_play(w, "sndUiClick");
}

// ---------------------------------------------------------------- the menu

void build_main_menu(World& world) {
    const double cx = world.view_x + world.view_w / 2, cy = world.view_y + world.view_h / 2;
    for (int i = 0; i < 5; ++i) {
        // The column is centred on the view: i = 0 stands at cy - 48 and i = 4 at cy + 48. The
        // frame must be set before choice() is read, as it is computed from it.
        auto* b = world.create<MainMenuButton>(cx, cy - 48 + 24 * i);
        b->image_index = i;
        b->available = choice_ready(b->choice()) ? 1 : 0;
        // Greater heights make the buttons land one after another: at 0.6 a step, 8 reaches 0
        // after 6 steps and 40 after 9.
        b->hover = 8 * (i + 1);
    }
    // Without an invite link there is nothing to open.
    if (!game(world).remote.invite_link.empty()) world.create<ButtonDiscord>(0, 0);
    world.create<ButtonAchievements>(0, 0);
}

void show_main_menu(World& world) {
    // Running the title's alarm 1 by hand builds the menu and then destroys the title, which would
    // otherwise block the buttons. The pointer must not be used after that.
    Logo* logo = world.create<Logo>(world.view_x + world.view_w / 2, world.view_y + world.view_h / 2);
    logo->alarm(1);
}

void remove_main_menu(World& world) {
    world.destroy_all(MainMenuButton::static_type());
    world.destroy_all(ButtonDiscord::static_type());
    world.destroy_all(ButtonAchievements::static_type());
}

} // namespace hvx
