/*
 * Grants achievements, announces them with banners one at a time, and draws the scrolling list of
 * them all. scrAchievement() marks the controller's table and the save, then creates a banner,
 * whose ok is 1 if it may show and 0 if it must wait. A banner whose alarm ends hands its turn to
 * one that waits. The list takes its own table from scrAchievements() when it is created, so a
 * grant made while it is open shows only when it is opened again.
 */
#include "frontend/achievements.h"

#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "render/back_cont.h"
#include "render/spiral_cont.h"
#include "run/gen_cont.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(AchievementSplash)
HVX_FIELDS(AchievementSplash, t) {
    t.text("str1", &AchievementSplash::str1, 256)
        .text("str2", &AchievementSplash::str2, 256)
        .whole("achiev", &AchievementSplash::achiev, 0, kAchievementCount - 1)
        .flag("ok", &AchievementSplash::ok)
        .number("index", &AchievementSplash::index);
}
HVX_REGISTER(AchievementsMenu)
HVX_FIELDS(AchievementsMenu, t) {
    t.number("ypos", &AchievementsMenu::ypos).number("speed", &AchievementsMenu::speed).number("earned",
                                                                                              &AchievementsMenu::earned);
}

int AchievementTable::earned() const {
    return static_cast<int>(std::count_if(chiev_have.begin(), chiev_have.end(), [](double v) { return v != 0; }));
}

// The hidden flags come from the rows and the earned ones from the save, where anything but 0
// counts as 1. The save's key is the row's index, so reordering the rows would tie old grants to
// other achievements.
AchievementTable scrAchievements(World& world, const ProgressFields& self) {
    AchievementTable t;
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementRow& row = kAchievementRows[static_cast<std::size_t>(i)];
        t.chiev_name[static_cast<std::size_t>(i)] = upper(row.name);
        t.chiev_text[static_cast<std::size_t>(i)] = upper(row.text);
        t.chiev_hide[static_cast<std::size_t>(i)] = row.hidden ? 1 : 0;
        t.chiev_have[static_cast<std::size_t>(i)] = save_get_num(world, "achievement", i, 0) != 0 ? 1 : 0;
    }
    // Beating the seat boss shows what lies past it; both further rules
    // count only once it is beaten.
    if (t.chiev_have[33] != 0) {
        for (const int id : {7, 10, 16, 17, 18, 19, 20, 21, 35, 36, 37, 39}) t.chiev_hide[static_cast<std::size_t>(id)] = 0;
        bool every = true;
        // A single character from 1 to 12 that is not unlocked keeps 26 and 27 hidden.
        for (int c = 1; c <= 12; ++c) every = every && self.cgot[static_cast<std::size_t>(c)] != 0;
        if (every) t.chiev_hide[26] = t.chiev_hide[27] = 0;
        if (self.hardgot != 0) t.chiev_hide[25] = 0;
    }
    return t;
}

// Does nothing without a controller, for a number out of range or for an achievement already held,
// so callers may grant the same one again without a second banner. With the option off the grant
// is still recorded, only without a banner.
void scrAchievement(World& world, int n) {
    UberCont* uc = uber(world);
    if (!uc || n < 0 || n >= kAchievementCount || uc->chiev_have[static_cast<std::size_t>(n)] != 0) return;
    if (uc->opt_achievs == 1) {
        // Has to be asked before the create below, or the new banner would find itself and wait
        // for ever.
        const bool alone = !world.exists<AchievementSplash>();
        auto* a = world.create<AchievementSplash>(0, 0);
        const AchievementRow& row = kAchievementRows[static_cast<std::size_t>(n)];
        a->str1 = upper(row.name);
        a->str2 = upper(row.text);
        a->achiev = n;
        a->ok = alone ? 1 : 0;
    }
    uc->chiev_have[static_cast<std::size_t>(n)] = 1;
    save_set_val(world, "achievement", n, 1);
}

// ---------------------------------------------------------------- the banner

void AchievementSplash::create() {
    persistent = true; // a grant at a room end shows after the next level is built
    alarm_[0] = kFirstFrames;
}

void AchievementSplash::endStep() {
    World& w = world();
    if (w.exists<GenCont>()) {
        // Holds the countdown at its start while a level is generated, so the banner loses none of
        // its time there.
        alarm_[0] = kFirstFrames;
        return;
    }
    if (w.exists<Spiral>()) return;
    if (ok == 1) {
        // Each step covers four fifths of the way left: opening goes 0, 3.2, 3.84, and closing, in
        // the alarm's last 10 frames, goes 4, 0.8, 0.16.
        const double target = alarm_[0] <= 10 ? 0 : 4;
        index += (target - index) * 0.8;
    } else {
        // A waiting banner's alarm is set back every step, so its time begins to run only when ok
        // turns 1.
        alarm_[0] = kWaitingFrames;
    }
}

void AchievementSplash::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    // Wakes one waiting banner and stops there. Without this the rest would never show, as
    // endStep() keeps their alarms from running out.
    for (Instance* i : w.snapshot(AchievementSplash::static_type())) {
        auto* other = static_cast<AchievementSplash*>(i);
        if (other != this && other->ok == 0) {
            other->ok = 1;
            break;
        }
    }
    instance_destroy();
}

void AchievementSplash::user(int n) {
    World& w = world();
    Renderer* r = w.renderer;
    // Closing values of 4, 0.8 and 0.16 mean that the banner is gone by the second closing step.
    if (n != 0 || !r || w.exists<Spiral>() || ok != 1 || index <= 0.4) return;
    const double G = w.gui_w, Y = w.gui_h - 28;
    std::string name = "@y", desc = "@s";
    if (achiev == 42) name = "@b", desc = "@w";
    if (achiev == 33 || achiev == 34) name = "@g", desc = "@w";
    const std::string text = name + loc(w, str1) + "#" + desc + loc(w, str2);
    const BackCont* back = w.first<BackCont>();
    const int shade = back ? merge_colour(colour_from(back->shadow_color), c_black, 0.5) : c_black;
    const double th = r->string_height(text);
    // The plate grows with index up to the text's height plus 13. For text 16 high, index 3.2
    // gives 25.6 and index 4 stops at 29.
    r->draw_sprite_stretched_ext(r->sprite_find("sprAchievementSplash"), 0, 0, Y - 6, G,
                                 std::min(index * 8, th + 13), shade, 1);
    // A nearly closed plate is drawn without text or icons, as it is too low to hold them.
    if (index <= 1) return;
    // The icons sit 32 from either edge, so they are left out when the text could reach them: in a
    // GUI 320 wide, from 256 up.
    if (r->string_width(text) < 0.8 * G) {
        const int icon = r->sprite_find("sprButtonAchievements");
        const int tint = merge_colour(c_white, shade, 0.75);
        for (const double ix : {32.0, G - 32}) {
            r->draw_sprite_ext(icon, 0, ix, Y + index * 2 - 0.75, 0.75, 0.75, 0, c_black, 1);
            r->draw_sprite_ext(icon, 0, ix, Y + index * 2, 0.75, 0.75, 0, tint, 1);
        }
    }
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_valign(VAlign::Top);
    draw_text_hvx(w, G / 2, Y + index * 2 - 8, text);
    r->draw_set_halign(HAlign::Left);
}

// ---------------------------------------------------------------- the list

void AchievementsMenu::create() {
    World& w = world();
    const UberCont* uc = uber(w);
    // Without a controller the list is still built, from default progress.
    table = uc ? scrAchievements(w, *uc) : scrAchievements(w, ProgressFields{});
    for (int i = 0; i < kAchievementCount; ++i) {
        // Translated once here, so that drawGui() need not look the texts up on every frame.
        table.chiev_name[static_cast<std::size_t>(i)] = loc(w, table.chiev_name[static_cast<std::size_t>(i)]);
        table.chiev_text[static_cast<std::size_t>(i)] = loc(w, table.chiev_text[static_cast<std::size_t>(i)]);
    }
    earned = table.earned();
    ypos = speed = 0;
}

void AchievementsMenu::globalDragging(const Gesture& g) {
    // Movements of 1 or less are ignored. The sign is turned so that the rows follow the finger: a
    // dy of 5 lowers ypos by 5 and draws them 5 further down.
    if (std::abs(g.dy) > 1) speed = -g.dy;
}

void AchievementsMenu::step() {
    World& w = world();
    const InputState& in = w.input;
    if (in.wheel() > 0) speed = -16;
    if (in.wheel() < 0) speed = 16;
    if (const UberCont* uc = uber(w); uc && uc->opt_gamepad != 0) {
        const GpadKeys& k = game(w)._gpad_key;
        auto held = [&](double code) { return code >= gp::first_button && in.pad_held(static_cast<int>(code)); };
        // With the gamepad option on, this replaces whatever the wheel set: 8 for down, -8 for up,
        // 0 for neither or both.
        speed = 8 * ((held(k.padd) ? 1 : 0) - (held(k.padu) ? 1 : 0));
    }
    if (in.mouse_pressed(mb::left)) speed = 0;
    ypos += speed;
    // Stopping at an end also clears the speed, so no leftover push has to fade before scrolling
    // back.
    if (ypos <= 0 || ypos >= kScrollEnd) {
        ypos = std::clamp(ypos, 0.0, kScrollEnd);
        speed = 0;
    }
    // Friction of 0.4 a step that cannot cross zero. One turn of the wheel starts at 16 and
    // carries the list 328 over 40 steps if no end stops it.
    speed = speed > 0 ? std::max(speed - 0.4, 0.0) : std::min(speed + 0.4, 0.0);
    w.view_x = w.view_y = 0;
    if (UberCont* uc = uber(w)) uc->view_xview_val = uc->view_yview_val = 0;
}

void AchievementsMenu::drawGui() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    const double W = w.gui_w, H = w.gui_h, V = W / 2 - 24;
    const int separator = r->sprite_find("sprAchievementsMenuSeparator");
    int row = 0;
    r->draw_set_valign(VAlign::Middle);
    for (int i = 0; i < kAchievementCount; ++i, ++row) {
        const auto at = static_cast<std::size_t>(i);
        const double y = 52 + 32 * row - ypos;
        // Skips rows outside the screen: with ypos 100 and H 240, rows 3 to 10 are drawn.
        if (32 * row > ypos - 32 && 32 * row < ypos + H) {
            const bool have = table.chiev_have[at] != 0;
            // An earned achievement shows its name even if its row is marked hidden.
            const bool hide = table.chiev_hide[at] != 0 && !have;
            const std::string name = hide ? "???" : table.chiev_name[at];
            const std::string text = hide ? "???" : table.chiev_text[at];
            r->draw_set_halign(HAlign::Left);
            draw_text_hvx(w, 8, y, (have ? "@g" : "@s") + name);
            r->draw_set_halign(HAlign::Right);
            // Long texts shrink to at least half size. With W 320, V is 136: a width of 136 keeps
            // scale 1, 170 gives 0.75, and 204 or more gives 0.5.
            const double s = std::clamp(1 + (V - r->string_width(text)) / V, 0.5, 1.0);
            r->draw_set_colour(c_black);
            r->draw_text_transformed(W - 8 + s, y + s, text, s, s, 0);
            r->draw_text_transformed(W - 8, y + s, text, s, s, 0);
            r->draw_set_colour(have ? c_gray : c_dkgray);
            r->draw_text_transformed(W - 8, y, text, s, s, 0);
        }
        if (i == 9 || i == 21 || i == 29 || i == 37) {
            // The separator takes a row of its own: after entry 9 in row 9 it fills row 10, and
            // entry 10 lands in row 11.
            ++row;
            r->draw_sprite_ext(separator, 0, W / 2, y + 32, 1, 1, 0, c_gray, 1);
        }
    }
    // The bars come after the rows so that they cover those scrolling beneath the title and the
    // lower edge.
    r->draw_set_colour(c_black);
    r->draw_rectangle(0, 0, W, 32, false);
    r->draw_rectangle(0, H - 32, W, H, false);
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_colour(c_white);
    draw_text_shadow(w, W / 2, 12, loc(w, "ACHIEVEMENTS"));
    draw_text_shadow(w, W / 2, 24, number_text(earned) + "/" + number_text(kAchievementCount));
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);
}

} // namespace hvx
