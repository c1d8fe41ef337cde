/*
 * Draws the marks that lie over the level and the screen overlay, and watches for the end of the
 * run. In the room pass the order matters: fog and player marks come before the darkness mask and
 * are darkened by it, while popups, swaps and portal arrows come after the pause capture and so
 * stay out of the pause picture. The mask is a renderer surface held through the handle in `dark`,
 * refreshed while the game runs and freed at room end or cleanup. Creation also makes the
 * SubTopCont, which draws the wall tops.
 */
#include "render/top_cont.h"
#include "frontend/unlock_screen.h"

#include "bosses/scene_kinds.h"
#include "core/areas.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/text.h"
#include "player/touch_controls.h"
#include "render/mobile_controls.h"
#include "core/uber_cont.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/gmath.h"
#include "frontend/char_select.h"
#include "frontend/daily_list.h"
#include "frontend/game_over.h"
#include "frontend/menu_gen.h"
#include "frontend/pause_button.h"
#include "frontend/screen_kinds.h"
#include "player/player.h"
#include "player/lev_cont.h"
#include "player/revive.h"
#include "render/hud.h"
#include "render/level_up.h"
#include "render/mus_cont.h"
#include "render/overlay_sprites.h"
#include "render/passes.h"
#include "render/pen.h"
#include "render/popup_text.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "render/sub_top_cont.h"
#include "render/wep_swap.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "run/run_globals.h"
#include "run/run_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(TopCont)
HVX_FIELDS(TopCont, t) {
    // The range given for fogscroll is the one fog() keeps it in, one tile width.
    t.flag("darkness", &TopCont::darkness)
        .number("crosshair", &TopCont::crosshair)
        .number("fogscroll", &TopCont::fogscroll, 0, TopCont::kFogTileW)
        .flag("drawcontrols", &TopCont::drawcontrols);
}

namespace {

constexpr int kRed = make_colour_rgb(255, 0, 0);
constexpr int kToggleGrey = make_colour_rgb(125, 131, 141);
// Distance in pixels from the player to the drawn crosshair.
constexpr double kCrosshairReach = 64;
// Full values of the two revive countdowns, and the width in pixels of a full bar.
constexpr double kReviveWindow = 300, kReviveDrain = 30, kReviveBar = 28;

// v kept within [lo, hi]; lo wins when the room is too narrow for both.
double keep_in(double v, double lo, double hi) {
    return std::max(lo, std::min(v, hi));
}

double crosshair_option(World& w) {
    return save_get_num(w, "visual", "crosshair", 0);
}

bool paused(World& w) {
    const UberCont* uc = uber(w);
    return uc && uc->paused != 0;
}

// A dark level: a player in an even area that is neither the night area nor
// the police headquarters.
bool dark_level(World& w) {
    const GameCont* gc = game_cont(w);
    if (!gc || !w.exists<Player>()) return false;
    return std::fmod(gc->area, 2) == 0 && gc->area != area::night && gc->area != area::headquarters;
}

// A dark level starts all dark until its lights are first drawn.
void fresh_mask(World& w, double& dark) {
    const int id = view_layer(w, dark);
    if (id < 0 || !w.renderer->surface_set_target(id)) return;
    // White is full darkness here: darkness_composite() lays the mask on with InvMultiply, which
    // blacks out what lies under white.
    w.renderer->draw_clear(c_white);
    w.renderer->surface_reset_target();
}

// Two frames, the second in black at its own opacity: how spiral rings are drawn.
void draw_ring(Pen& pen, const Instance& s, double x, double y, double k) {
    const int spr = Pen::spr(s.sprite_index);
    pen.sprite_twice(spr, s.image_index, x, y, k * s.image_xscale, k * s.image_yscale, s.image_angle, c_white, 1,
                     c_black, 0.8 - s.image_xscale);
}

} // namespace

void TopCont::create() {
    World& w = world();
    depth = depth::top_cont;
    darkness = dark_level(w) ? 1 : 0;
    // -1 stands for no mask. It has to be set before fresh_mask(), which hands the handle to
    // view_layer.
    dark = -1;
    if (darkness != 0) fresh_mask(w, dark);
    crosshair = crosshair_option(w);
    fogscroll = 0;
    drawcontrols = 1;
    // Fires on the next frame and then every 30, so a changed crosshair option is picked up
    // without a new room.
    alarm_[0] = 1;
    w.create<SubTopCont>(0, 0);
}

void TopCont::alarm(int n) {
    if (n != 0) return;
    crosshair = crosshair_option(world());
    alarm_[0] = 30;
}

// The game-over trigger, and the unlock cards shown one at a time before it.
void TopCont::step() {
    World& w = world();
    const Credits* credits = w.first<Credits>();
    const Cinematic* scene = w.first<Cinematic>();
    // Without a player the run counts as over; with one, it ends when the credits have been hidden
    // or the cinematic's `done` has passed 0.5.
    const bool over = !w.exists<Player>() || (credits && !credits->visible) || (scene && scene->done > 0.5);
    if (!over) return;
    // A level built on its own (the level tools) has no controller and no run to end.
    if (uber(w) && !paused(w) && !w.exists<GameOver>() && !w.exists<UnlockScreen>() && w.exists<GameCont>() &&
        !w.exists<GenCont>() && !w.exists<Menu>() && !w.exists<MenuGen>()) {
        // The new GameOver makes the test above fail on later steps, so the screen is made and the
        // song stopped only once. An UnlockScreen holds it back in the same way.
        w.create<GameOver>(w.view_x, w.view_y);
        w.with<MusCont>([&](MusCont& m) { snd_stop(w, m.song); });
    }
    // Brings up a card that is neither visible nor waiting on its alarm by running that alarm at
    // once. Only the first card is looked at, so another gets its turn when this one is gone.
    if (UnlockScreen* card = w.first<UnlockScreen>(); card && !(card->alarm_[0] > 0) && !card->visible)
        w.perform_alarm(card->id, 0);
}

// ---------------------------------------------------------------- room pass

void TopCont::fog() {
    World& w = world();
    const OverlaySprites& s = overlay_sprites(w);
    const GameCont* gc = game_cont(w);
    const UberCont* uc = uber(w);
    int spr = -1;
    // The pizza sewers keep their own fog even with halloween set; in other areas halloween brings
    // the sewer fog.
    if (gc && gc->area == area::pizza_sewers)
        spr = s.fog_pizza;
    else if ((gc && gc->area == area::sewers) || (uc && uc->halloween != 0))
        spr = s.fog_sewers;
    if (spr < 0) return;
    if (!paused(w)) {
        fogscroll += 0.5;
        // The picture repeats after one tile width, so going back to 0 shows no jump.
        if (fogscroll >= kFogTileW) fogscroll = 0;
    }
    Pen pen(w);
    // Anchors the tiles to the room, so the fog does not travel with the view. With the view 2.5
    // tiles in, floor gives 2 and mx is 3 tiles less the scroll; the leftmost of the three columns
    // then starts at 2 tiles less the scroll, left of the view's edge.
    const double mx = std::floor(w.view_x / kFogTileW) * kFogTileW + kFogTileW - fogscroll;
    const double my = std::floor(w.view_y / kFogTileH) * kFogTileH;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            pen.sprite(spr, 0, mx + kFogTileW * i, my + kFogTileH * j, 1, 1, 0, c_white, 0.1);
}

void TopCont::players() {
    World& w = world();
    Game& g = game(w);
    const UberCont* uc = uber(w);
    const OverlaySprites& s = overlay_sprites(w);
    Pen pen(w);
    const bool keyboard = uc && control_mode(*uc) == ControlMode::keyboard;
    const bool local_coop = uc && uc->localcoop != 0;
    const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
    w.with<Player>([&](Player& p) {
        if (!p.visible) return;
        const std::size_t slot = input_slot(p.index);
        // The mouse cursor serves the keyboard player; local co-op's second player aims with the gamepad.
        if (!keyboard || (local_coop && p.index == 1)) {
            const double dir = g._KeyCont.dir_fire[slot];
            // Placed on a circle around the player in the aiming direction. The local player's
            // crosshair is opaque and the others are at half opacity.
            pen.sprite(s.crosshair, g._KeyCont.crosshair[slot], p.x + lengthdir_x(kCrosshairReach, dir),
                       p.y + lengthdir_y(kCrosshairReach, dir), 1, 1, 0,
                       uc ? static_cast<int>(uc->opt_cursorcol) : c_white, p.index == g.load.index ? 1 : 0.5);
        }
        // With more than one player, each visible one gets a marker, held inside the view so that
        // someone off screen still shows at the edge.
        if (g._KeyCont.players > 1)
            pen.sprite(s.indicator, p.index, keep_in(p.x, vx + 8, vx + vw - 8),
                       keep_in(p.y - 8, vy + 16, vy + vh - 4));
    });
}

void TopCont::darkness_composite() {
    World& w = world();
    // While paused or generating, the mask is not redrawn and the last one is laid on again.
    if (!w.exists<GenCont>() && !paused(w)) scrDarkness(*this);
    const UberCont* uc = uber(w);
    if (uc && uc->getpauseimg != 0) return; // the pause backdrop is taken without the mask
    Renderer* r = w.renderer;
    // Looked up after scrDarkness, which is given this instance and may have changed the handle.
    // Without a mask nothing is laid over the picture.
    const int mask = layer_of(w, dark);
    if (mask < 0) return;
    r->draw_set_blend_mode(BlendMode::InvMultiply);
    r->draw_surface(mask, w.view_x, w.view_y);
    r->draw_set_blend_mode(BlendMode::Normal);
}

void TopCont::revive_bars() {
    World& w = world();
    if (!w.exists<Player>()) return;
    const OverlaySprites& s = overlay_sprites(w);
    const GameCont* gc = game_cont(w);
    Pen pen(w);
    const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
    w.with<Revive>([&](Revive& d) {
        const double cx = keep_in(d.x, vx + 30, vx + vw - 30), cy = keep_in(d.y - 16, vy + 6, vy + vh - 6);
        pen.sprite(s.fainted, 0, cx, cy);
        if (d.alarm_[4] > 0) {
            // Swings between 0.25 and 0.75, so the bar throbs between lighter and darker red. The
            // bar itself shrinks with the alarm: at 300 it reaches cx + 14, at 150 it ends at cx.
            const double pulse = 0.5 + 0.25 * std::sin((gc ? gc->tottimer : 0) / 4);
            pen.rect(cx - 14, cy - 3, cx - 14 + d.alarm_[4] / kReviveWindow * kReviveBar, cy + 1,
                     merge_colour(kRed, c_black, pulse));
        } else if (d.alarm_[5] > 0) {
            pen.rect(cx - 14, cy - 3, cx - 16 + d.alarm_[5] / kReviveDrain * kReviveBar, cy + 1, kRed);
        }
    });
}

// The frame drawn so far becomes the backdrop of the pause screen and the boss card.
void TopCont::pause_capture() {
    World& w = world();
    UberCont* uc = uber(w);
    if (!uc || uc->getpauseimg == 0 || w.exists<GenCont>()) return;
    // Cleared before the steps that can fail, so one request makes one attempt.
    uc->getpauseimg = 0;
    Renderer* r = w.renderer;
    if (!r) return;
    // The old picture has to go before pausespr is overwritten, or its handle would be lost.
    free_pause_picture(*uc);
    const int surf = r->surface_create_view();
    if (surf < 0) return;
    r->surface_set_target(surf);
    // Surface -1 is the frame drawn so far.
    r->draw_surface(-1, 0, 0);
    if (!w.exists<NothingSpiral>()) {
        Pen pen(w);
        // The surface's origin is the view's corner, so the rings go in at their plain view
        // coordinates. They are added here because floating() draws them only after this capture.
        w.with<Spiral>([&](Spiral& sp) { draw_ring(pen, sp, sp.x, sp.y, 5); });
    }
    // Sends drawing back to the screen before the surface is read and freed.
    r->surface_reset_target();
    // Forces every pixel opaque, as blending may have left lower alpha that would let things show
    // through the backdrop.
    if (Image* img = r->surface_image(surf))
        for (Pixel& px : img->px)
            px |= 0xFF000000u;
    uc->pausespr = r->sprite_create_from_surface(surf, 0, 0, r->surface_get_width(surf),
                                                 r->surface_get_height(surf), 0, 0);
    r->surface_free(surf);
}

void TopCont::floating() {
    World& w = world();
    Pen pen(w);
    const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
    // The same rings as in the pause picture, but in room space, hence the view's origin added.
    if (!w.exists<NothingSpiral>())
        w.with<Spiral>([&](Spiral& sp) { draw_ring(pen, sp, vx + sp.x, vy + sp.y, 5); });
    w.with<PopupText>([&](PopupText& t) {
        if (!t.visible) return;
        const double half = popup_text_width(w, t.mytext) / 2;
        // Keeps the whole text in view, not just its centre: a text 100 px wide has a half of 50,
        // so its centre stays 60 px from either side.
        const double x = keep_in(t.x, vx + 10 + half, vx + vw - 10 - half);
        pen.coded(x, keep_in(t.y, vy + 20, vy + vh - 30), t.mytext, c_white, HAlign::Centre, VAlign::Middle);
    });
    w.with<LevelUp>([&](LevelUp& b) { pen.sprite(Pen::spr(b.sprite_index), b.image_index, b.x, b.y); });
}

void TopCont::portal_arrows() {
    World& w = world();
    const OverlaySprites& s = overlay_sprites(w);
    Pen pen(w);
    const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
    w.with<Portal>([&](Portal& p) {
        if (p.x > vx && p.x < vx + vw && p.y > vy && p.y < vy + vh) return; // on the edge counts as outside
        pen.sprite(s.portal_arrow, 0, keep_in(p.x, vx + 10, vx + vw - 10),
                   keep_in(p.y, vy + 10, vy + vh - 10));
    });
}

void TopCont::draw() {
    World& w = world();
    fog();
    players();
    if (darkness != 0) darkness_composite();
    revive_bars();
    pause_capture();
    if (!w.exists<MenuGen>()) floating();
    w.with<WepSwap>([](WepSwap& f) { f.draw_self(); });
    portal_arrows();
}

// ---------------------------------------------------------------- overlay

void TopCont::run_mode_badge() {
    World& w = world();
    const UberCont* uc = uber(w);
    if (!uc || w.exists<DailyList>() || uc->bossintro != 0 || w.exists<MenuOptions>()) return;
    const OverlaySprites& s = overlay_sprites(w);
    Pen pen(w);
    const double x = w.gui_w / 2, y = w.gui_h / 2 - 48;
    if (uc->daily_run != 0) {
        // The weekly flag is read only inside the daily branch, so a weekly run needs daily_run
        // set as well to get its badge.
        const int frame = uc->weekly_run != 0 ? 2 : 1;
        // Black copies offset by a pixel make the shadow, so the badge itself must come last.
        pen.sprite(s.play_buttons, frame, x + 1, y + 1, 1, 1, 0, c_black);
        pen.sprite(s.play_buttons, frame, x, y + 1, 1, 1, 0, c_black);
        pen.sprite(s.play_buttons, frame, x, y);
    } else if (run_globals(w).hardmode != 0) {
        pen.sprite(s.play_buttons, 3, x + 1, y + 1, 1, 1, 0, c_black);
        pen.sprite(s.play_buttons, 3, x, y);
    }
}

void TopCont::run_history_toggle() {
    World& w = world();
    const UberCont* uc = uber(w);
    if (!uc || !w.exists<Menu>() || uc->daily_run == 0) return;
    const InputState& in = w.input;
    const double gw = w.gui_w;
    // The top right corner of the screen, 128 px wide and 24 high, edges included.
    auto in_zone = [gw](double px, double py) { return px >= gw - 128 && px <= gw && py >= 0 && py <= 24; };
    const TouchState& t0 = in.touch(0);
    // Holding or hovering only lights the label; the list is toggled by `pressed` below, so a held
    // finger does not flip it every frame.
    const bool pointed = in_zone(in.mouse_x(), in.mouse_y()) || (t0.state.held && in_zone(t0.x, t0.y));
    const bool pressed = (in.mouse_pressed(mb::left) && in_zone(in.mouse_x(), in.mouse_y())) ||
                         (t0.state.pressed && in_zone(t0.x, t0.y));
    if (pressed) {
        if (DailyList* open = w.first<DailyList>()) {
            open->instance_destroy();
            snd_play(w, "sndUiClose");
        } else {
            w.create<DailyList>(0, 0)->viewtype = uc->weekly_run != 0 ? "weekly" : "daily";
            snd_play(w, "sndUiOpen");
        }
    }
    // Looked up again, since the press above may just have opened or closed the list.
    const DailyList* list = w.first<DailyList>();
    const std::string code = pointed ? "@w" : "@s";
    Pen pen(w);
    pen.coded(gw - 24, 7, code + loc(w, "RUN HISTORY"), c_white, HAlign::Right);
    if (list) {
        const double line = w.renderer ? w.renderer->string_height("A") : 0;
        pen.coded(gw - 24, 8 + line, code + "(" + utf8_upper(loc(w, list->viewtype)) + ")", c_white,
                  HAlign::Right);
    }
    pen.sprite(overlay_sprites(w).loadout_arrow, list ? 1 : 0, gw - 2, 24, 1, 1, 0,
               pointed ? c_white : kToggleGrey);
}

void TopCont::drawGui() {
    World& w = world();
    Player* me = hud_local_player(w);
    if (me && !w.exists<MenuGen>() && !w.exists<Credits>() && !w.exists<Cinematic>()) scrDrawHUD(w);
    const UberCont* uc = uber(w);
    const MenuOptions* options = w.first<MenuOptions>();
    const bool editing = options && options->editing_mode != 0;
    // The touch controls are left out while MenuOptions is in its editing mode, and need a local
    // player whose id they are drawn for.
    if (drawcontrols == 1 && me && !editing && uc && control_mode(*uc) == ControlMode::touch)
        scrDrawMobileControls(w, me->id);
    if (!w.exists<Player>()) {
        run_mode_badge();
        run_history_toggle();
    }
    w.with<AchievementSplash>([](AchievementSplash& a) { a.user(0); });
}

void TopCont::drawGuiEnd() {
    World& w = world();
    if (!w.exists<SpiralCont>()) return;
    Pen pen(w);
    w.with<SkillText>([&](SkillText& t) {
        // Odd whole parts are skipped, so the text blinks as `disappear` changes: 8.5 is drawn,
        // 7.5 is not.
        if (static_cast<long long>(t.disappear) % 2 != 0) return;
        pen.coded(t.x, t.y, "@d" + loc(w, t.txt), c_white, HAlign::Centre, VAlign::Middle);
    });
}

// ---------------------------------------------------------------- lifetime

void TopCont::free_mask() {
    if (Renderer* r = world().renderer; r && dark >= 0) r->surface_free(Pen::spr(dark));
    // Forgetting the handle makes a second call do nothing, so room end and cleanup can both run
    // without freeing the surface twice.
    dark = -1;
}

void TopCont::roomEnd() {
    free_mask();
}
void TopCont::cleanup() {
    free_mask();
}

} // namespace hvx
