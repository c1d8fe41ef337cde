/*
 * Shows the end of a run: a verdict, the route travelled, the killer's sprite and two buttons.
 * create() fixes the verdict, places the buttons below their resting places and deletes the run's
 * snapshot. draw() then does the animation as well as the painting: each call shortens offsety,
 * which brings the buttons up and the route and killer down, and lets the route grow by one
 * waypoint. roomEnd() clears the co-op error count that create() has saved.
 */
#include "frontend/game_over.h"
#include "coop/coop_controller.h"
#include "core/save.h"

#include "bosses/scene_kinds.h"
#include "core/areas.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/text.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "frontend/menu_art.h"
#include "frontend/pause_button.h"
#include "render/roadmap.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "run/snapshot.h"

namespace hvx {

HVX_REGISTER(GameOver)
HVX_FIELDS(GameOver, t) {
    t.text("text", &GameOver::text)
        .number("death_pos", &GameOver::death_pos)
        .number("offsety", &GameOver::offsety)
        .number("killed_frame", &GameOver::killed_frame)
        .number("first_button", &GameOver::first_button)
        .number("second_button", &GameOver::second_button)
        .number("first_y", &GameOver::first_y)
        .number("second_y", &GameOver::second_y);
}

// Later tests override earlier ones, so a looped run that ends at palace 3 reads "THE STRUGGLE
// CONTINUES". A win replaces the text only during the cinematic or at headquarters 3; elsewhere
// the earlier choice stands. Without a GameCont the first text is returned.
const char* game_over_verdict(const GameCont* gc, bool cinematic) {
    const char* v = "YOU DID NOT REACH THE HALVORAX";
    if (!gc) return v;
    if (gc->area == area::palace && gc->subarea == 3) v = "YOU ALMOST REACHED THE HALVORAX";
    if (gc->loops > 0.5) v = "THE STRUGGLE CONTINUES";
    if (gc->win > 0.5) {
        if (cinematic)
            v = "YOU HAVE REACHED THE HALVORAX";
        else if (gc->area == area::headquarters && gc->subarea == 3)
            v = "THE STRUGGLE IS OVER";
    }
    return v;
}

void GameOver::create() {
    World& w = world();
    depth = depth::game_over;
    const GameCont* gc = game_cont(w);
    text = loc(w, game_over_verdict(gc, w.exists<Cinematic>()));
    death_pos = 0;
    offsety = 128;
    bake_menu_captions(w);

    const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
    first_y = cy + 58;
    second_y = cy + 90;
    const UberCont* uc = uber(w);
    // A daily run that is not also a weekly one offers no retry: both buttons are of the menu
    // kind, and the first is given the results picture.
    const bool daily_only = uc && uc->daily_run && !uc->weekly_run;
    PauseButton* first = make_pause_button(w, cx, first_y + offsety, PauseButtonKind::menu);
    PauseButton* second = make_pause_button(w, cx, second_y + offsety,
                                            daily_only ? PauseButtonKind::menu : PauseButtonKind::retry);
    if (daily_only) first->sprite_index = sprite_named(w, "sprGameOverResults");
    first->hover = 0;
    second->hover = 2;
    first->depth = second->depth = depth - 1; // over the veil
    // Ids are kept rather than pointers, so draw() can look the buttons up and skip one that is
    // gone.
    first_button = first->id;
    second_button = second->id;

    w.destroy_all(MobileUI::static_type());
    if (const CoopController* cc = w.first<CoopController>()) save_set_val(w, "coop", "bruh", cc->errorcount);
    // The finished run cannot be continued.
    snapshot_delete(w);
}

void GameOver::roomEnd() {
    if (CoopController* cc = world().first<CoopController>()) cc->errorcount = 0;
}

void GameOver::draw() {
    World& w = world();
    const GameCont* gc = game_cont(w);
    const double waypoints = gc ? gc->waypoints : 0;
    killed_frame += 0.4;
    const double route_shown = death_pos; // the route grows after it is drawn
    if (death_pos < waypoints) death_pos += 1;
    // From 128 in steps of 32 the slide takes four draws: 96, 64, 32, 0. The first frame painted
    // is already at 96.
    if (offsety != 0) offsety = std::max(offsety - kSlide, 0.0);
    if (Instance* b = w.find(first_button)) b->y = first_y + offsety;
    if (Instance* b = w.find(second_button)) b->y = second_y + offsety;

    Renderer* r = w.renderer;
    // Everything above has to advance even without a renderer, or the buttons would never reach
    // their places.
    if (!r) return;
    const double vx = w.view_x, vy = w.view_y, W = w.view_w, H = w.view_h;
    const double cx = vx + W / 2, cy = vy + H / 2;
    r->draw_set_colour(c_black);
    r->draw_set_alpha(0.7);
    r->draw_rectangle(vx, vy, vx + W, vy + H, false);
    r->draw_set_alpha(1);
    // With three waypoints, successive draws show 0, 1, 2 and then 3 of them.
    if (gc) scrDrawRoadmap(w, cx - 48, cy - offsety, round_even(route_shown), *gc);
    const double kx = cx + 86, ky = cy - offsety;
    r->draw_sprite(r->sprite_find("sprScoreSplat"), 2, kx, ky - 25);
    const double last_hit = gc ? gc->last_hit : -1;
    // last_hit is used directly as a sprite index; 0 or less, or no GameCont, leaves the splat
    // empty.
    if (last_hit > 0) r->draw_sprite(static_cast<int>(last_hit), killed_frame, kx, ky);
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_valign(VAlign::Middle);
    r->draw_set_colour(c_white);
    draw_text_shadow(w, kx, ky - 25, loc(w, "KILLED BY"));
    r->draw_set_colour(c_black);
    // The bars are painted after the route and the killer, so they cover whatever of these still
    // overlaps the edge during the slide.
    r->draw_rectangle(vx, vy, vx + W, vy + 31, false);
    r->draw_rectangle(vx, vy + H - 32, vx + W, vy + H, false);
    r->draw_set_colour(c_white);
    draw_text_shadow(w, cx, vy + 48, text);
    if (const UberCont* uc = uber(w); uc && uc->continued_run) {
        r->draw_set_font(font_find("fontSmall"));
        r->draw_set_alpha(0.1);
        r->draw_text(cx, vy + 59, "continued");
        r->draw_set_alpha(1);
        r->draw_set_font(kStandardFont);
    }
    r->draw_sprite(r->sprite_find("sprGameOverCenterSplat"), 2, cx, vy + H - 32);
    // Alignment belongs to the shared renderer, so it is put back for whatever draws next.
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);
}

} // namespace hvx
