// The persistent controller's drawing: the pause screen and the boss card in
// the world pass, the side art under the overlay, the unlock popup, build
// number or seed, touch pause button, saving icon and paused HUD in it, and
// the mouse crosshair over it.
#include "core/uber_cont.h"
#include "frontend/unlock_screen.h"

#include "core/game.h"
#include "core/rooms.h"
#include "core/utils.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "flow/tolvanek.h"
#include "frontend/char_select.h"
#include "frontend/daily_list.h"
#include "frontend/screen_kinds.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "render/hud.h"
#include "render/overlay_sprites.h"
#include "render/passes.h"
#include "render/pen.h"
#include "render/top_cont.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/run_globals.h"

#include <cmath>

namespace hvx {

namespace {

constexpr double kBar = 36; // the black bars along the top and the bottom
constexpr int kSeedGrey = make_colour_rgb(192, 192, 192);
// Radius around the button's centre, with the edge itself included.
constexpr double kPauseButtonReach = 16;

struct View {
    double x, y, w, h;
};

// The darkness mask laid over a captured frame, as the level showed it.
void darkness_over(World& w, const View& v) {
    const TopCont* top = w.first<TopCont>();
    Renderer* r = w.renderer;
    const int mask = top ? layer_of(w, top->dark) : -1;
    // Without a TopCont the mask is -1, so the first test keeps the second from reading through a
    // null pointer.
    if (mask < 0 || top->darkness == 0) return;
    r->draw_set_blend_mode(BlendMode::InvMultiply);
    r->draw_surface(mask, v.x, v.y);
    r->draw_set_blend_mode(BlendMode::Normal);
}

// Draws nothing when no picture was captured (pausespr is -1) or when its sprite is gone.
void backdrop(Pen& pen, const UberCont& uc, const View& v) {
    Renderer* r = pen.renderer();
    if (r && uc.pausespr >= 0 && r->sprite_exists(Pen::spr(uc.pausespr)))
        pen.sprite(Pen::spr(uc.pausespr), 0, v.x, v.y);
}

// In a view 240 high at y 0, the bars run from 0 to 35 and from 204 to 239.
void bars(Pen& pen, const View& v) {
    pen.rect(v.x, v.y, v.x + v.w - 1, v.y + kBar - 1, c_black);
    pen.rect(v.x, v.y + v.h - kBar, v.x + v.w - 1, v.y + v.h - 1, c_black);
}

void shade(Pen& pen, const View& v) {
    pen.rect(v.x, v.y, v.x + v.w - 1, v.y + v.h - 1, c_black, 0.5);
}

// Bosses whose back layer stands in front of the portrait.
bool back_layer_in_front(double boss) {
    return boss == 4 || boss == 6 || boss == 7 || boss == 8 || boss == 9;
}

// Draws one frame of the card and also moves it on: bossx, bossnamex and splat_index change here,
// so the card's pace is that of the draw calls. The captured picture is darkened before the bars
// and the portrait go on top at full brightness.
void boss_card(UberCont& uc, const View& v) {
    World& w = uc.world();
    Pen pen(w);
    const OverlaySprites& s = overlay_sprites(w);
    backdrop(pen, uc, v);
    darkness_over(w, v);
    shade(pen, v);
    bars(pen, v);
    const double cx = v.x + v.w / 2, cy = v.y + v.h / 2;
    const bool front = back_layer_in_front(uc.boss);
    // The layers slide at different rates for depth. With bossx at 10 the portrait is 10 off
    // centre, a back layer behind it 16, and one in front of it 5.
    if (!front) pen.sprite(s.boss_back, uc.boss, cx + 1.6 * uc.bossx, cy - 31);
    pen.sprite(s.boss_intro, uc.boss, cx + uc.bossx, cy - 31);
    if (front) pen.sprite(s.boss_back, uc.boss, cx + 0.5 * uc.bossx, cy - 31);
    // In fast from the right, a slow creep from 20 down to 5, then out fast to the left.
    uc.bossx -= (uc.bossx > 20 || uc.bossx < 5) ? 60 : 0.5;
    // Tests the value just moved. From 80 the first draw lands on 20 and shows no name; the second
    // reaches 19.5 and the name appears. After 31 small steps bossx is 4.5, and the next draw
    // takes off 60.
    if (uc.bossx < 20) {
        pen.sprite(s.boss_name_splat, uc.splat_index, cx, cy);
        // Raised after drawing, so a splat starting at 0 shows pictures 0, 1 and 2 and then holds
        // 3.
        uc.splat_index = std::min(uc.splat_index + 1, 3.0);
        const double nx = cx + uc.bossnamex;
        // Two black copies, to the right and to the lower right, make the shadow and must come
        // before the name itself.
        pen.sprite(s.boss_name, uc.boss, nx + 1, cy, 1, 1, 0, c_black);
        pen.sprite(s.boss_name, uc.boss, nx + 1, cy + 1, 1, 1, 0, c_black);
        pen.sprite(s.boss_name, uc.boss, nx, cy);
        // The name drifts right by half a pixel, then leaves by 20 a draw once bossx is under 5,
        // opposite to the portrait.
        uc.bossnamex += uc.bossx < 5 ? 20 : 0.5;
    }
}

// The portrait of one player record, or -1 when the record names no character.
int portrait_of(World& w, const Value& rec, double& frame) {
    const OverlaySprites& s = overlay_sprites(w);
    // The fallbacks differ on purpose of use: a missing race becomes -1, outside 0 to 15, and so
    // gives no portrait, while a missing skin counts as 0 and missing hp as 1, which is alive.
    const auto race = id_index(value_number(rec.contains("race") ? rec["race"] : Value(), -1), 0, 15);
    const auto skin = id_index(value_number(rec.contains("skin") ? rec["skin"] : Value(), 0), 0, 1);
    if (!race || !skin) return -1;
    const GameCont* gc = game_cont(w);
    const double hp = value_number(rec.contains("hp") ? rec["hp"] : Value(), 1);
    // The two special portraits below are single pictures, so they use frame 0 and not the race.
    frame = 0;
    if (*race == character::chicken && hp <= 0) return s.portrait_headless;
    if (*race == character::rebel && *skin == 1 && gc && gc->area == area::frozen_city)
        return s.portrait_rebel;
    frame = *race;
    const int spr = *skin == 1 ? s.portrait_b : s.portrait;
    Pen pen(w);
    // A sheet with too few pictures gives no portrait: race 13 needs at least 14 frames.
    return frame < pen.frames(spr) ? spr : -1;
}

// Layers from back to front: captured picture, darkness, portraits, shade, title, bars, splats and
// route map. The shade dims what comes before it and leaves the rest bright. Nothing is advanced
// here; splat_index is only read.
void pause_screen(UberCont& uc, const View& v) {
    World& w = uc.world();
    Pen pen(w);
    const OverlaySprites& s = overlay_sprites(w);
    if (!w.exists<GenCont>()) backdrop(pen, uc, v);
    darkness_over(w, v);
    if (uc.playerinstances.is_object()) {
        const double me = game(w).load.index;
        int i = 0, others = 0;
        for (int slot = 0; slot < 4; ++slot) {
            const std::string key = number_text(slot);
            if (!uc.playerinstances.contains(key)) continue;
            const Value& rec = uc.playerinstances[key];
            double frame = 0;
            const int spr = rec.is_object() ? portrait_of(w, rec, frame) : -1;
            // i counts the records found, not the slots. With slots 0 and 2 filled, the record in
            // slot 2 has i 1 and is the local player's when load.index is 1. A record that is no
            // object still counts, so those after it keep their numbers.
            if (i == me) {
                // The portraits slide in with splat_index: at 0 the local one is 160 left of the
                // view's edge, at 3 only 25. The others come from the right, each 36 further out
                // than the one before.
                pen.sprite(spr, frame, v.x - 160 + 45 * uc.splat_index, v.y + v.h - 28);
            } else {
                pen.sprite(spr, frame, v.x + v.w + 128 - 45 * uc.splat_index + 36 * others, v.y + v.h - 24,
                           -1, 1);
                ++others;
            }
            ++i;
        }
    }
    shade(pen, v);
    const double yoff = uc.daily_run != 0 || run_globals(w).hardmode != 0 ? 4 : 0;
    pen.sprite(s.text_paused, 0, v.x + v.w / 2 + 1, v.y + 53 - yoff, 1, 1, 0, c_black);
    pen.sprite(s.text_paused, 0, v.x + v.w / 2, v.y + 52 - yoff);
    bars(pen, v);
    pen.sprite(s.char_splat, uc.splat_index, v.x, v.y + v.h - 31);
    pen.sprite(s.char_splat, uc.splat_index, v.x + v.w, v.y + v.h - 31, -1, 1);
    if (const GameCont* gc = game_cont(w))
        scrDrawRoadmap(w, v.x + v.w / 2, v.y + v.h / 2, gc->waypoints, *gc);
}

bool in_game_room(World& w) {
    return in_room(w, RoomId::romGame);
}

// Shows the build number in a game room without a player, or else the custom seed; the two never
// appear together. The screens gathered in common suppress both.
void build_or_seed(UberCont& uc, Pen& pen) {
    World& w = uc.world();
    const double h = w.gui_h;
    const bool common = w.exists<MenuOptions>() || w.exists<DailyList>() || w.exists<CharSelect>() ||
                        w.exists<LevCont>() || w.exists<UnlockScreen>() || uc.bossintro != 0;
    pen.font(font_find("fontSmall"));
    if (!w.exists<Player>() && in_game_room(w)) {
        if (!common && !w.exists<Tolvanek>() && !w.exists<StatChar>())
            pen.text(4, h - 4, "v" + number_text(kBuildNumber), c_dkgray, HAlign::Left, VAlign::Middle);
    } else if (game(w).rng.custom_seed() && !common) {
        const double line = pen.renderer() ? pen.renderer()->string_height("A") : 0;
        pen.text(4, h - line, "[seed " + number_text(game(w).rng.seed()) + "]", kSeedGrey);
    }
    // The text drawn after this expects the standard font, not the small one.
    pen.font(kStandardFont);
}

// Drawing and touch handling share one early return, so a button that is not shown takes no
// touches either.
void pause_button(UberCont& uc, Pen& pen) {
    World& w = uc.world();
    const Credits* credits = w.first<Credits>();
    if (!w.exists<Player>() || uc.opt_pausebutton == 0 || (credits && credits->visible)) return;
    const double bx = w.gui_w - 18, by = 18;
    pen.sprite(overlay_sprites(w).pause_button, 0, bx, by, 0.7, 0.7, 0, c_white, 0.5);
    Game& g = game(w);
    for (int t = 0; t < InputState::kTouches; ++t) {
        const TouchState& touch = w.input.touch(t);
        // Only a touch that begins this frame counts. In a GUI 320 wide the centre is (302, 18),
        // so a touch at (290, 18) is 12 away and presses pause for the local player's slot.
        if (touch.state.pressed && point_distance(touch.x, touch.y, bx, by) <= kPauseButtonReach)
            g._KeyCont.press_paus[input_slot(g.load.index)] = 1;
    }
}

// saving counts down by one per draw and the icon shows while it is above zero.
void saving_icon(UberCont& uc, Pen& pen) {
    if (!(uc.saving > 0)) return;
    World& w = uc.world();
    if (w.exists<Tolvanek>() || w.exists<GenCont>()) {
        uc.saving = 0; // a save made during the splash or generation shows nothing afterwards
    } else {
        const int spr = overlay_sprites(w).saving;
        const double gw = w.gui_w, gh = w.gui_h;
        pen.sprite(spr, uc.saving_index, gw - 15, gh - 15, 1, 1, 0, c_black);
        pen.sprite(spr, uc.saving_index, gw - 16, gh - 15, 1, 1, 0, c_black);
        pen.sprite(spr, uc.saving_index, gw - 16, gh - 16);
        uc.saving_index += 0.5;
        if (uc.saving_index >= pen.frames(spr)) uc.saving_index = 0;
    }
    // Also runs after the reset to 0 above and leaves -1, which the test at the top treats as
    // nothing to show.
    uc.saving -= 1;
}

// Players put to sleep by the pause are woken just for scrDrawHUD(). Only those woken here are put
// back, so one that was already active stays so. Nothing may return between the two loops, or a
// player would be left awake during the pause.
void paused_hud(UberCont& uc) {
    World& w = uc.world();
    std::vector<Instance*> woken;
    for (Instance* p : w.snapshot(Player::static_type()))
        if (p->exists() && !p->is_active()) w.activate(*p), woken.push_back(p);
    scrDrawHUD(w);
    for (Instance* p : woken)
        w.deactivate(*p);
}

} // namespace

void UberCont::draw() {
    World& w = world();
    const View v{w.view_x, w.view_y, w.view_w, w.view_h};
    // The boss card wins when both flags are set.
    if (bossintro != 0)
        boss_card(*this, v);
    else if (paused != 0)
        pause_screen(*this, v);
}

// Side art fills the bands beside a view narrower than the display.
void UberCont::drawGuiBegin() {
    if (!(opt_sideart > 0)) return;
    World& w = world();
    Pen pen(w);
    const int spr = overlay_sprites(w).side_art;
    // With max_view_width 426 and a GUI 240 high this gives 6 columns on each side and 5 rows.
    // Column 1 touches the view on both sides, at -64 and at gw, and the others continue outwards.
    // opt_sideart is both the switch and the picture number.
    const double gw = w.gui_w, rows = std::ceil(w.gui_h / 64) + 1;
    const double columns = std::floor(max_view_width / 64);
    for (double i = 1; i <= columns; ++i)
        for (double r = 0; r < rows; ++r) {
            pen.sprite(spr, opt_sideart, -64 * i, 64 * r);
            pen.sprite(spr, opt_sideart, gw - 64 + 64 * i, 64 * r);
        }
}

void UberCont::drawGui() {
    World& w = world();
    Pen pen(w);
    if (draw_unlock != 0) {
        // The popup waits for the level, the level-up screen and any banner;
        // the rest of this pass waits with it.
        if (w.exists<GenCont>() || w.exists<LevCont>() || w.exists<AchievementSplash>()) {
            // Set back on every draw while the popup waits. Alarm 1 is what ends the popup, so its
            // 90 frames start only once nothing is in the way.
            alarm_[1] = 90;
            return;
        }
        // Raised before drawing, unlike on the boss card, so from 0 the text appears on the third
        // draw, when the splat is complete.
        splat_index = std::min(splat_index + 1, 3.0);
        pen.sprite(overlay_sprites(w).unlock_splat, splat_index, w.gui_w, w.gui_h);
        if (splat_index >= 3) pen.coded(w.gui_w - 2, w.gui_h - 24, unlock_text, c_white, HAlign::Right);
    }
    build_or_seed(*this, pen);
    pause_button(*this, pen);
    saving_icon(*this, pen);
    if (paused != 0 && want_pause == 0) paused_hud(*this);
}

void UberCont::drawGuiEnd() {
    World& w = world();
    // The crosshair is left out only when the keyboard option is off and this is not a PC build.
    if (opt_keyboard == 0 && game(w).load.pc_build == 0) return;
    Pen pen(w);
    pen.sprite(overlay_sprites(w).crosshair, opt_crosshair, w.input.mouse_x(), w.input.mouse_y(), 1, 1, 0,
               static_cast<int>(opt_cursorcol));
}

} // namespace hvx
