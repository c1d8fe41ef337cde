/*
 * Turns a player view and a run view into one pass of drawing. hud_player and hud_run fill those
 * views from live instances or saved records; the two-argument-free path goes through
 * scrDrawHUD(World&), which also copies the warning countdowns back to the player. The other
 * scrDrawHUD picks the weapon table, builds a temporary Hud and calls draw(), which runs the parts
 * in a fixed order over one shared pen. Drawing is not free of side effects: warnings() changes
 * the view and may play a sound, while prompts() moves pickups and marks the act button.
 */
#include "render/hud.h"

#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/rooms.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "enemies/police.h"
#include "engine/gfx/font_table.h"
#include "engine/gmath.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "render/overlay_sprites.h"
#include "render/pen.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "weapons/wep_pickup.h"
#include "world/decor.h"
#include "world/props.h"
#include "world/venus_cars.h"
#include "world/jungle_flower.h"

#include <cmath>
#include <optional>

namespace hvx {

namespace {

constexpr int kRed = make_colour_rgb(255, 0, 0);
constexpr int kDarkGrey = make_colour_rgb(64, 64, 64);
constexpr int kGrey = make_colour_rgb(128, 128, 128);
constexpr int kCursedTint = make_colour_rgb(140, 68, 139);
constexpr int kGoldTint = make_colour_rgb(218, 208, 146);
constexpr int kUltraTint = make_colour_rgb(68, 198, 22);
constexpr double kBarWidth = 84;
constexpr double kBleedDeath = 150; // a beheaded CHICKEN dies after this many frames
constexpr int kGaugeEmpty = 7, kRingFull = 16;

// Stops NaN and infinity before they reach a clamp or a cast to int, where they would give
// undefined results.
double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0;
}

// The order is the priority: a cursed weapon whose name starts with GOLD gets the cursed tint. No
// value means the ordinary rim colour.
std::optional<int> flat_tint(double curse, std::string_view name) {
    if (curse > 0.5) return kCursedTint;
    if (name.starts_with("GOLD")) return kGoldTint;
    if (name.starts_with("ULTRA")) return kUltraTint;
    return std::nullopt;
}

std::string whole_text(double v) {
    return number_text(round_even(finite_or_zero(v)));
}

// Types outside 0 to 5 read as no ammunition instead of indexing past the six entries.
double ammo_of(const HudPlayer& p, double type) {
    const auto i = id_index(type, 0, 5);
    return i ? p.ammo[static_cast<std::size_t>(*i)] : 0;
}

struct Hud {
    World& w;
    Pen pen;
    const OverlaySprites& s;
    const UberCont* uc;
    HudPlayer& p;
    const HudRun& run;
    const WeaponTable& table;
    double ultra;
    bool boot_room;

    bool level_screen() const { return w.exists<GenCont>() || w.exists<LevCont>(); }

    void health() {
        pen.sprite(s.healthbar, 2, 20, 4);
        const std::string figure = whole_text(p.hp) + "/" + whole_text(p.max_hp);
        bool steady = true;
        // Written as a negation so that a NaN bleed falls into the ordinary health branch.
        if (!(p.bleed > 0)) {
            const int col = uc ? static_cast<int>(uc->opt_healthcol) : c_white;
            // The bar for lsthealth goes down first and the one for hp over it, so recent loss
            // shows as a strip. With 4 of 8 hp and lsthealth 6 the widths are 42 and 63, leaving
            // 21 pixels visible.
            pen.stretched(s.healthfill, 2, 22, 7, hud_bar_width(p.lsthealth, p.max_hp),
                          pen.height(s.healthfill), col);
            pen.stretched(s.healthfill, 1, 22, 7, hud_bar_width(p.hp, p.max_hp), pen.height(s.healthfill),
                          col);
            if (p.race == character::rogue) {
                if (ultra == 1)
                    pen.sprite(s.rogue_ultra, p.rogue_ammo, 110, 11);
                else
                    pen.sprite(s.rogue, p.rogue_ammo, 106, 11);
            }
            if (const Player* me = p.live) {
                // The flash needs the live instance, since the view holds no sprite state. It is
                // held back on level screens, and the hurt half of the test also while a Portal
                // exists.
                const bool hurt =
                    me->sprite_index == me->spr_hurt && me->image_index < 1 && !w.exists<Portal>();
                if ((hurt || p.lsthealth < p.hp) && !level_screen()) {
                    pen.stretched(s.healthfill, 0, 22, 7, hud_bar_width(p.hp, p.max_hp),
                                  pen.height(s.healthfill));
                    steady = false;
                }
            }
        } else {
            // The bar runs down as bleed rises: at 50 of 150 frames it is 84 * (1 - 1/3) = 56
            // pixels wide.
            pen.stretched(s.bleedhud, 2, 22, 7,
                          clamp(finite_or_zero(kBarWidth * (1 - p.bleed / kBleedDeath)), 0, kBarWidth),
                          pen.height(s.bleedhud), kGrey);
        }
        // While the bar flashes, the figure shows only in the positive half of the wave, so it
        // blinks.
        if (steady || std::sin(p.wave) > 0) pen.shadow(67, 7, figure, c_white, HAlign::Centre);
    }

    // One weapon's cut, rim, reload shade and amount.
    void weapon(double wep, double curse, double reload, double x, double y, bool secondary,
                double amount_x) {
        const WeaponRow* row = table.row(wep);
        if (!row) return;
        const int spr = Pen::spr(row->wep_sprt);
        const bool melee = row->wep_type == ammo_type::melee;
        const double cw = melee ? 32 : 16, ch = 14;
        // The cut starts at the sprite's origin column, 8 rows above the origin, and is twice as
        // wide for melee weapons.
        const double left = pen.xorigin(spr), top = pen.yorigin(spr) - 8;
        const std::optional<int> tint = flat_tint(curse, row->wep_name);
        const bool steroids = p.race == character::steroids;
        // The primary has a rim in every case. An untinted secondary gets one in even areas, for
        // steroids, on level screens or in the boot room.
        const bool rim =
            !secondary || std::fmod(run.area, 2) == 0 || steroids || tint || level_screen() || boot_room;
        if (rim) {
            // The secondary's rim lies left, right, above, below; the primary's right, left, below, above.
            const double off[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            const int rim_colour = !secondary ? c_white : steroids ? c_white : kDarkGrey;
            // A tint replaces the sprite's colours, so the copies are drawn in white to leave it
            // unchanged. Without a tint the rim colour is passed to the draw instead.
            if (tint) pen.flat(*tint);
            for (int i = 0; i < 4; ++i) {
                const double* o = off[secondary ? i : i ^ 1];
                pen.part(spr, 1, left, top, cw, ch, x + o[0], y + o[1], tint ? c_white : rim_colour);
            }
        }
        // A black silhouette covers the middle of the offset copies, so just their edges remain as
        // the rim.
        pen.flat(c_black);
        pen.part(spr, 1, left, top, cw, ch, x, y);
        pen.flat(c_white);
        // A faint white strip marks the reload still to go: with a 16 pixel cut, reload 5 and load
        // 20 it is 4 pixels wide.
        pen.part(spr, 1, left, top, hud_reload_shade(cw, reload, row->wep_load), ch, x, y, c_white, 0.2);
        pen.flat_off();
        if (melee) return;
        const double have = ammo_of(p, row->wep_type);
        const double pickup = table.typ_ammo(row->wep_type).value_or(0);
        // One pickup's worth is the limit for red. If a pickup gives 32, then 0 is grey, 32 is red
        // and 33 is white.
        const int col = !(have > 0) ? kDarkGrey : have <= pickup ? kRed : c_white;
        pen.shadow(amount_x, 21, number_text(have), col);
    }

    void level() {
        if (run.skillpoints > 0 || run.ultrapoints > 0.5) pen.sprite(s.expbar_level, 0, 4, 4);
        pen.sprite(s.expbar, hud_ring_frame(run.rad, run.level), 4, 4);
        // From level 10 on a sprite takes the place of the number.
        if (run.level < 10)
            pen.shadow(11, 16, number_text(run.level), c_white, HAlign::Centre, VAlign::Middle);
        else
            pen.sprite(s.ultra_level, 0, 11, 16);
    }

    // `type` indexes the arrays unchecked, so it must be 1 to 5. The loop in gauges() and the
    // id_index range in prompts() keep to that.
    void gauge(int type, double x, double y, int bg_frame) {
        const double amax = table.typ_amax(type).value_or(0);
        pen.sprite(s.gauge_bg[static_cast<std::size_t>(type)], bg_frame, x, y);
        pen.sprite(s.gauge[static_cast<std::size_t>(type)],
                   hud_gauge_frame(p.ammo[static_cast<std::size_t>(type)], amax), x, y);
    }

    void gauges() {
        const WeaponRow* primary = table.row(p.wep);
        // Gauges stand 10 pixels apart, so type 3 is at x 22; background frame 2 marks the type
        // the primary weapon uses.
        for (int t = 1; t <= 5; ++t)
            gauge(t, 2 + 10 * (t - 1), 32, primary && primary->wep_type == t ? 2 : 0);
        if (uc && uc->daily_run) pen.sprite(s.daily, uc->weekly_run ? 1 : 0, 56, 32);
    }

    void warnings() {
        const WeaponRow* primary = table.row(p.wep);
        const bool blink = std::sin(p.wave) > 0;
        if (primary && primary->wep_type != ammo_type::melee) {
            const double have = ammo_of(p, primary->wep_type);
            const double pickup = table.typ_ammo(primary->wep_type).value_or(0);
            // The count falls only on frames where the blink is on, so it measures frames of
            // visible text and waits through the dark half of the wave.
            if (have <= pickup && blink && p.drawempty > 0) {
                // Each shot sets the count to 10: the voice marks the shot that crossed the line.
                if (p.drawempty == 10 && have > pickup - primary->wep_cost) snd_play(w, p.snd_lowa);
                // Leaving 10 at once keeps the voice from repeating on the next frame. With a
                // pickup of 32 and a cost of 1, the voice plays at 32 left but not at 31.
                p.drawempty -= 1;
                const std::string type = loc(w, table.typ_name(primary->wep_type).value_or(""));
                std::string text;
                // Too little for one shot is told apart from nothing at all; enough for a shot but
                // within one pickup is LOW.
                if (have < primary->wep_cost)
                    text = have > 0 ? loc_sfmt(w, "NOT ENOUGH %", {type}) : loc(w, "EMPTY");
                else
                    text = loc_sfmt(w, "LOW %", {type});
                pen.shadow(54, 34, text, kRed);
            }
        }
        // A player at full health is not warned, even when the maximum is 4 or less.
        if (p.hp <= 4 && p.hp != p.max_hp && blink && p.drawlowhp > 0) {
            p.drawlowhp -= 1;
            pen.shadow(110, 7, loc(w, "LOW HP"), kRed);
        }
        if (uc && uc->continued_run) {
            pen.font(font_find("fontSmall"));
            pen.text(0, 45, "continued", c_white, HAlign::Left, VAlign::Top, 0.1);
            // Prompts are drawn after this and rely on the standard font being back.
            pen.font(kStandardFont);
        }
    }

    // The mark over a thing to take, with its name; the act button shows it too.
    void prompt_over(double sx, double sy, const std::string& name, bool gamepad) {
        pen.sprite(s.epickup, gamepad ? 1 : 0, sx, sy - 7);
        pen.shadow(sx, sy - 31, name, c_white, HAlign::Centre);
    }

    // With no act button there is nothing to label, so the call does nothing. Otherwise the
    // picture goes on the button and the button is marked active.
    void on_button(ButtonAct* b, int spr, double sub, double scale, double angle, const std::string& label) {
        if (!b) return;
        pen.sprite(spr, sub, b->x, b->y, scale, scale, angle);
        pen.shadow(b->x, b->y + 36, label, c_white, HAlign::Centre);
        b->active = 1;
    }

    void prompts() {
        const Player* me = p.live;
        if (!me) return;
        const ControlMode mode = uc ? control_mode(*uc) : ControlMode::touch;
        const bool gamepad = mode == ControlMode::gamepad;
        const double vx = w.view_x, vy = w.view_y;
        ButtonAct* button = w.first<ButtonAct>();
        // Tests the live player at its own position against the thing.
        auto touches = [&](const Instance& i) { return w.overlaps(*me, me->x, me->y, i); };
        w.with<WepPickup>([&](WepPickup& wp) {
            // The rounded position is written to the pickup itself, before the visibility and
            // touch tests, so drawing the HUD snaps every pickup visited here to whole pixels.
            wp.x = round_even(wp.x);
            wp.y = round_even(wp.y);
            if (!wp.visible || !touches(wp)) return;
            const double sx = wp.x - vx, sy = wp.y - vy;
            pen.sprite(s.epickup, gamepad ? 1 : 0, sx, sy - 7);
            // Pickups with a type outside 1 to 5 show a name but no ammunition gauge.
            if (const auto t = id_index(wp.type, 1, 5)) gauge(*t, sx + 7, sy - 21, 2);
            pen.shadow(sx, sy - 31, loc(w, wp.name), c_white, HAlign::Centre);
            if (mode == ControlMode::touch)
                on_button(button, Pen::spr(wp.sprite_index), wp.image_index, 2, wp.image_angle,
                          loc(w, "PICK UP"));
        });
        auto use_prompt = [&](Instance& thing, const std::string& name, const char* label) {
            prompt_over(thing.x - vx, thing.y - vy, name, gamepad);
            on_button(button, Pen::spr(thing.sprite_index), thing.image_index, 1, 0, loc(w, label));
        };
        w.with<CarVenusFixed>([&](CarVenusFixed& car) {
            if (touches(car)) use_prompt(car, car.name, "CAR");
        });
        w.with<JungleFlower>([&](JungleFlower& f) {
            if (touches(f)) use_prompt(f, f.name, "FEED");
        });
        w.with<Van>([&](Van& van) {
            // The test for a negative van_open keeps a van with no sprite from matching an open
            // sprite that was not found.
            if (!(van.can_hq > 0.5) || van.drawspr != s.van_open || s.van_open < 0 || !touches(van)) return;
            use_prompt(van, van.name, "VAN");
            // Raises the button's alpha by 0.4 a draw until it reaches 1.1: from 0 it goes 0.4,
            // 0.8, 1.2 and stops.
            if (button && button->alpha < 1.1) button->alpha += 0.4;
        });
    }

    // Later parts lie over earlier ones, so the primary weapon covers the secondary where they
    // meet and prompts come out on top. A bwep of 0 means no second weapon.
    void draw() {
        pen.font(kStandardFont);
        health();
        if (p.bwep != 0) weapon(p.bwep, p.bcurse, p.breload, 68, 16, true, 86);
        weapon(p.wep, p.curse, p.reload, 24, 16, false, 42);
        level();
        gauges();
        warnings();
        prompts();
    }
};

double num(const Value& rec, const char* key) {
    if (!rec.is_object() || !rec.contains(key)) return 0;
    return finite_or_zero(value_number(rec[key], 0));
}

} // namespace

// The negated test also catches a NaN maximum. 3 of 8 gives 31.5 pixels, and health above the
// maximum stays at 84.
double hud_bar_width(double part, double whole) {
    if (!(whole > 0)) return 0;
    return clamp(finite_or_zero(kBarWidth * part / whole), 0, kBarWidth);
}

double hud_reload_shade(double cut, double reload, double load) {
    if (!(load > 0)) return reload > 0 ? cut : 0;
    return clamp(finite_or_zero(cut * reload / load), 0, cut);
}

// Rounding up makes the smallest amount visible: 1 of 255 gives ceil(0.03) = 1 and frame 6, while
// half full gives ceil(3.5) = 4 and frame 3.
int hud_gauge_frame(double ammo, double amax) {
    if (!(amax > 0)) return kGaugeEmpty;
    const double f = kGaugeEmpty - std::ceil(finite_or_zero(ammo / amax) * kGaugeEmpty);
    return static_cast<int>(clamp(f, 0, kGaugeEmpty));
}

// A level needs 60 rads times its number. At level 2 with 45 rads the frame is floor(45 / 120 *
// 16) = 6.
int hud_ring_frame(double rad, double level) {
    const double threshold = 60 * level;
    if (!(threshold > 0)) return 0;
    return static_cast<int>(clamp(std::floor(finite_or_zero(rad / threshold * kRingFull)), 0, kRingFull));
}

// The numbers are copies, but `weapons` and `live` point into the player, so the view must not
// outlive it.
HudPlayer hud_player(const Player& p) {
    HudPlayer v;
    v.ammo = p.ammo;
    v.race = p.race, v.wep = p.wep, v.bwep = p.bwep, v.ultra = p.ultra, v.hp = p.hp, v.max_hp = p.max_hp;
    v.lsthealth = p.lsthealth, v.bleed = p.bleed, v.rogue_ammo = p.rogue_ammo, v.curse = p.curse;
    v.bcurse = p.bcurse, v.reload = p.reload, v.breload = p.breload, v.wave = p.wave;
    v.drawempty = p.drawempty, v.drawlowhp = p.drawlowhp, v.snd_lowa = p.snd_lowa;
    v.weapons = &p.weapons;
    v.live = &p;
    return v;
}

// `weapons` and `live` stay null here, so the controller's weapon table is used and the hurt flash
// and prompts are left out.
HudPlayer hud_player(const Value& rec) {
    HudPlayer v;
    if (rec.is_object() && rec.contains("ammo") && rec["ammo"].is_array()) {
        const Value& a = rec["ammo"];
        for (std::size_t i = 0; i < v.ammo.size() && i < a.size(); ++i)
            v.ammo[i] = finite_or_zero(value_number(a[i], 0));
    }
    v.race = num(rec, "race"), v.wep = num(rec, "wep"), v.bwep = num(rec, "bwep"),
    v.ultra = num(rec, "ultra");
    v.hp = num(rec, "hp"), v.max_hp = num(rec, "max_hp"), v.lsthealth = num(rec, "lsthealth");
    v.bleed = num(rec, "bleed"), v.rogue_ammo = num(rec, "rogue_ammo"), v.curse = num(rec, "curse");
    v.bcurse = num(rec, "bcurse"), v.reload = num(rec, "reload"), v.breload = num(rec, "breload");
    v.wave = num(rec, "wave"), v.drawempty = num(rec, "drawempty"), v.drawlowhp = num(rec, "drawlowhp");
    // A missing sound keeps the -1 default rather than the 0 that num() would give.
    v.snd_lowa = rec.is_object() && rec.contains("snd_lowa") ? num(rec, "snd_lowa") : -1;
    return v;
}

HudRun hud_run(const GameCont& run) {
    return {run.area, run.skillpoints, run.ultrapoints, run.rad, run.level};
}

HudRun hud_run(const Value& rec) {
    HudRun r;
    if (!rec.is_object()) return r;
    // A missing area or level keeps its default of 1, unlike the other fields, which fall to 0.
    r.area = rec.contains("area") ? num(rec, "area") : r.area;
    r.skillpoints = num(rec, "skillpoints"), r.ultrapoints = num(rec, "ultrapoints"), r.rad = num(rec, "rad");
    r.level = rec.contains("level") ? num(rec, "level") : r.level;
    return r;
}

Player* hud_local_player(World& world) {
    return player_of_index(world, game(world).load.index);
}

void scrDrawHUD(World& world) {
    Player* me = hud_local_player(world);
    if (!me) return;
    const GameCont* gc = game_cont(world);
    HudPlayer v = hud_player(*me);
    scrDrawHUD(world, v, gc ? hud_run(*gc) : HudRun{});
    // warnings() counted down on the copy; without this write the player's own counts would stay
    // put and the warnings would not run out.
    me->drawempty = v.drawempty;
    me->drawlowhp = v.drawlowhp;
}

void scrDrawHUD(World& world, HudPlayer& p, const HudRun& run) {
    const UberCont* uc = uber(world);
    const bool boot_room = in_room(world, RoomId::romInit);
    // The option hides the HUD in romGame only. Returning here also skips the countdowns, the low
    // ammunition voice and the prompts' changes to the world.
    if (uc && uc->opt_hud == 0 && in_room(world, RoomId::romGame)) return;
    const WeaponTable& table = p.weapons ? *p.weapons : uber_weapons(world);
    // In co-op the view's ultra is ignored, so a rogue gets the ordinary ammunition sprite there.
    const double ultra = world.exists<CoopController>() ? 0 : p.ultra;
    Hud{world, Pen(world), overlay_sprites(world), uc, p, run, table, ultra, boot_room}.draw();
}

} // namespace hvx
