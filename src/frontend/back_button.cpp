/*
 * Draws a corner button and decides what going back means from the screens that exist at that
 * moment. A click and the gamepad button both end in press, which runs down a chain of checks,
 * closing screens and usually showing the main menu. Leaving the character menu goes through
 * leave_campfire, which rebuilds the world around the instances it spares.
 */
#include "frontend/back_button.h"
#include "coop/coop_controller.h"
#include "coop/coop_menu.h"

#include "core/game.h"
#include "core/gpad_bindings.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "frontend/char_select.h"
#include "frontend/daily_list.h"
#include "frontend/main_menu.h"
#include "frontend/pause_button.h"
#include "frontend/screen_kinds.h"
#include "frontend/play_button.h"
#include "modding/console.h"
#include "modding/pack_manager.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/depths.h"

namespace hvx {

HVX_REGISTER(BackButton)

void BackButton::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprBackButton");
    image_speed = 0;
    depth = depth::back_button;
    x = w.view_x + kInset;
    y = w.view_y + kInset;
}

void BackButton::step() {
    World& w = world();
    // Follows the view each step, so the clickable position stays in the corner when the view
    // moves.
    x = w.view_x + kInset;
    y = w.view_y + kInset;
    if (binding_pressed(w.input, game(w)._gpad_key.face2)) press();
}

void BackButton::drawGui() {
    Renderer* r = world().renderer;
    if (!r) return;
    const int spr = static_cast<int>(sprite_index);
    // A black copy one pixel down and right serves as the shadow; it must be drawn first to lie
    // underneath.
    r->draw_sprite_ext(spr, 0, kInset + 1, kInset + 1, 1, 1, 0, c_black, 1);
    r->draw_sprite(spr, 0, kInset, kInset);
}

void leave_campfire(World& w) {
    // Walks a snapshot because the loop destroys instances. The exists check skips those that an
    // earlier destruction already took along.
    for (Instance* i : w.snapshot(w.all())) {
        if (!i->exists() || i->is<MusCont>() || i->is<UberCont>() || i->is<Console>()) continue;
        i->instance_destroy(false);
    }
    show_main_menu(w);
    if (UberCont* uc = uber(w)) {
        uc->daily_run = uc->weekly_run = 0;
        uc->playerinstances = Value::object();
    }
    w.with<MusCont>([&](MusCont& m) {
        if (m.song >= 0) snd_stop(w, m.song);
        if (m.amb >= 0) snd_stop(w, m.amb);
        m.create(); // the title song again
    });
    // Created after the sweep above, which would otherwise have removed it.
    w.create<SpiralCont>(w.view_x + w.view_w / 2, w.view_y + w.view_h / 2);
}

// Each check acts on what the checks before it left.
void BackButton::press() {
    World& w = world();
    // The pack screen over the settings: its detail view returns to its
    // list, else the screen closes; the settings stay.
    if (ResourcepackManager* m = w.first<ResourcepackManager>()) {
        // Returning here leaves the settings below untouched and skips the back sound at the end.
        m->back();
        return;
    }
    if (w.exists<PlayButton>() || w.exists<DailyList>()) {
        w.destroy_all(PlayButton::static_type());
        show_main_menu(w);
        w.destroy_all(DailyList::static_type());
        instance_destroy();
    }
    if (MenuOptions* m = w.first<MenuOptions>()) {
        // The button stays in place here; what closes is up to the settings' own back.
        const UberCont* uc = uber(w);
        // A gamepad remap runs through all nine actions; backspace ends it.
        if (!(uc && uc->opt_gamepad != 0 && m->editing_mode != 0)) m->back();
    }
    if (w.exists<PauseButton>()) instance_destroy();
    if (w.exists<DailyList>()) {
        w.destroy_all(DailyList::static_type());
    } else if (w.exists<Menu>()) {
        leave_campfire(w);
        instance_destroy();
    }
    if (w.exists<DrawStats>()) {
        w.destroy_all(DrawStats::static_type());
        show_main_menu(w);
        instance_destroy();
    }
    if (w.exists<CoopMenu>()) {
        w.destroy_all(CoopMenu::static_type());
        // Going back from a running co-op session reopens the co-op menu and keeps this button, so
        // a second press, with no controller left, reaches the main menu.
        if (w.exists<CoopController>()) {
            w.destroy_all(CoopController::static_type()); // its clean-up ends co-op
            w.create<CoopMenu>(0, 0);
        } else {
            show_main_menu(w);
            instance_destroy();
        }
    }
    if (w.exists<AchievementsMenu>()) {
        w.destroy_all(AchievementsMenu::static_type());
        show_main_menu(w);
        instance_destroy();
    }
    if (w.exists<DrawStats>() || w.exists<StatChar>()) {
        w.destroy_all(DrawStats::static_type());
        w.destroy_all(StatChar::static_type());
        instance_destroy();
    }
    // Reached from each path except the pack screen's early return, even when no screen was
    // closed.
    snd_play(w, "sndUiBack");
}

} // namespace hvx
