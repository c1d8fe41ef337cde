/*
 * Lists stored runs, one kind at a time, as viewtype picks. create loads the history once and
 * sorts the seeds of both kinds; keys then hands the matching list to pages and drawGui, so they
 * agree on its length. step turns the page, and drawGui bounds it, draws the surroundings and
 * passes each record on the page to row. The records may come from an edited file, so row checks
 * or bounds values before they serve as table or sprite indexes.
 */
#include "frontend/daily_list.h"

#include "core/localisation.h"
#include "core/text.h"
#include "core/utils.h"
#include "core/view_size.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gmath.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "frontend/area_labels.h"
#include "frontend/char_select.h"
#include "frontend/run_history.h"
#include "player/ids.h"
#include "player/ultras.h"
#include "render/pen.h"
#include "render/snd.h"
#include "run/depths.h"
#include "weapons/weapon_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hvx {

HVX_REGISTER(DailyList)
HVX_FIELDS(DailyList, t) {
    t.text("viewtype", &DailyList::viewtype)
        .number("page", &DailyList::page)
        .number("veil", &DailyList::veil)
        .number("frame", &DailyList::frame);
}

namespace {

// More icons than this cannot fit on a row; a file listing more is not believed.
constexpr std::size_t kMaxIcons = 40;
constexpr double kArrowReach = 16;

// A record's number, held to a range no real run leaves, so an edited file
// cannot push a label or a table index out of bounds.
double num(const Value& rec, const char* key) {
    // A missing key gives 0. Infinity and NaN also give 0, as clamp would let NaN through, and
    // 1e12 is cut to 1e9.
    if (!rec.contains(key)) return 0;
    const double v = value_number(rec[key], 0);
    return std::isfinite(v) ? std::clamp(v, -1e9, 1e9) : 0;
}

// The kind's seeds, the newest run first.
std::vector<std::string> newest_first(const Value& runs) {
    std::vector<std::pair<double, std::string>> order;
    for (auto it = runs.begin(); it != runs.end(); ++it)
        order.emplace_back(num(it.value(), "timestamp"), it.key());
    // Runs with equal timestamps keep the order they have in the object; a run without one counts
    // as 0 and lands after those with a positive time.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    out.reserve(order.size());
    for (auto& o : order)
        out.push_back(std::move(o.second));
    return out;
}

std::string two_digits(double v) {
    const std::string t = number_text(v);
    return t.size() < 2 ? "0" + t : t;
}

int sprite_of(World& w, std::string_view name) {
    return Pen::spr(sprite_named(w, name));
}

} // namespace

void DailyList::create() {
    depth = depth::daily_list;
    history = load_run_history(world());
    daily_keys = newest_first(history["daily"]);
    weekly_keys = newest_first(history["weekly"]);
}

const std::vector<std::string>& DailyList::keys() const {
    return history_kind(viewtype) == "weekly" ? weekly_keys : daily_keys;
}

int DailyList::pages() const {
    // Rounds up: 13 seeds give (13 + 5) / 6 = 3 pages, and an empty list gives 0.
    return static_cast<int>((keys().size() + kRowsPerPage - 1) / kRowsPerPage);
}

void DailyList::turn(int by) {
    snd_play(world(), "sndUiClick");
    const int n = pages();
    // Wraps at both ends. n is added because C++ leaves a negative remainder: page 0 of 3 turned
    // by -1 gives (-1 + 3) % 3 = 2. Needs at least one page, which step ensures.
    page = static_cast<double>(((static_cast<int>(page) + by) % n + n) % n);
}

void DailyList::step() {
    if (pages() <= 1) return;
    World& w = world();
    const InputState& in = w.input;
    const double mx = in.mouse_x(), my = in.mouse_y(), bottom = w.gui_h - 16;
    const bool click = in.mouse_pressed(mb::left);
    // The else allows one turn per frame; when both directions are pressed, right wins.
    if ((click && point_distance(mx, my, w.gui_w / 2 + 96, bottom) <= kArrowReach) ||
        in.pad_pressed(gp::padr) || in.key_pressed(vk::right))
        turn(1);
    else if ((click && point_distance(mx, my, w.gui_w / 2 - 96, bottom) <= kArrowReach) ||
             in.pad_pressed(gp::padl) || in.key_pressed(vk::left))
        turn(-1);
}

void DailyList::drawGui() {
    World& w = world();
    Pen pen(w);
    const double gw = w.gui_w, gh = w.gui_h;
    // Over the campfire menu the background dims to half in about five frames; without the menu a
    // title is drawn instead.
    if (w.exists<Menu>()) {
        veil = std::min(veil + 0.1, 0.5);
        pen.rect(0, 0, gw, gh, c_black, veil);
    } else {
        pen.text(gw / 2, 12, loc(w, history_kind(viewtype) == "weekly" ? "WEEKLY" : "DAILY"), c_white,
                 HAlign::Centre);
    }
    const std::vector<std::string>& seeds = keys();
    // Must return before the clamp below: with 0 pages its upper bound would be -1, under its
    // lower bound, which std::clamp does not allow.
    if (seeds.empty()) {
        pen.coded(gw / 2, gh / 2, "@w" + loc(w, "NOTHING TO SHOW... YET"), c_white, HAlign::Centre,
                  VAlign::Middle);
        return;
    }
    page = std::clamp(std::floor(page), 0.0, static_cast<double>(pages() - 1));
    pen.coded(38, 14, "@d" + loc(w, "AVERAGE SCORE") + ":#" + number_text(history_average(history, viewtype)),
              c_white);
    pen.text(gw / 2, gh - 18, number_text(page + 1) + "/" + number_text(pages()), c_white, HAlign::Centre);
    if (pages() > 1) {
        const int arrow = sprite_of(w, "sprDailyListArrow");
        pen.sprite(arrow, 0, gw / 2 - 96, gh - 16);
        pen.sprite(arrow, 1, gw / 2 + 96, gh - 16);
    }
    const Value& runs = history[std::string(history_kind(viewtype))];
    double y = 48;
    // Page 2 covers seeds 12 to 17. The test on y also ends the list short of the page counter; at
    // a height of 240 all six rows fit, from 48 to 198.
    for (std::size_t i = static_cast<std::size_t>(page) * kRowsPerPage;
         i < seeds.size() && i < (static_cast<std::size_t>(page) + 1) * kRowsPerPage && y < gh - 32;
         ++i, y += 30)
        row(runs[seeds[i]], y);
    frame += 0.4;
}

void DailyList::row(const Value& rec, double y) {
    World& w = world();
    Pen pen(w);
    const double gw = w.gui_w;
    std::vector<double> skills;
    if (rec.contains("skills") && rec["skills"].is_array())
        for (const Value& s : rec["skills"]) {
            const double m = value_number(s, -1);
            // Keeps whole ids from 0 to 29; the fallback of -1 fails the test and is dropped.
            if (m >= 0 && m <= 29 && m == std::floor(m) && skills.size() < kMaxIcons) skills.push_back(m);
        }
    const std::string when = month_name_short(num(rec, "month")) + ". " + two_digits(num(rec, "day")) + " " +
                             area_get_name(w, num(rec, "area"), num(rec, "subarea"), num(rec, "loop"));
    // The text moves up 6 pixels to make room for the skill icons under it.
    pen.text(27, y + 2 - (skills.empty() ? 0 : 6), when, c_white);
    pen.sprite(sprite_of(w, "sprDailySplat"), 3, gw / 2, y + 3);

    // A cause the sprites no longer have shows as no cause at all.
    if (rec.contains("killed_by") && rec["killed_by"].is_string()) {
        int cause = sprite_of(w, rec["killed_by"].get<std::string>());
        if (cause < 0) cause = sprite_of(w, "sprDailyNoCause");
        pen.sprite(cause, frame, gw - 96, y + 3, 0.7, 0.7);
    }
    pen.sprite(sprite_of(w, "sprKillsIcon"), 0, gw - 72, y + 3);
    pen.text(gw - 56, y, number_text(std::floor(num(rec, "kills"))), c_white);

    auto weapon = [&](const WeaponRow* r, double x, double wy) {
        if (r) pen.sprite(Pen::spr(r->wep_sprt), 0, x, wy);
    };
    const WeaponRow* wep = weapon_row(num(rec, "wep"));
    const WeaponRow* bwep = weapon_row(num(rec, "bwep"));
    const int crown = sprite_of(w, "sprLoadoutCrown");
    const double crown_id = std::clamp(num(rec, "crown"), 0.0, 13.0);
    // bwep is drawn first so that wep lies on top of it; an id of 0 counts as no second weapon.
    if (bwep && num(rec, "bwep") != 0) {
        weapon(bwep, gw / 2 + 14, y + 4);
        weapon(wep, gw / 2 + 6, y - 2);
        pen.sprite(crown, crown_id, gw / 2 - 4, y, 0.5, 0.5);
    } else {
        pen.sprite(crown, crown_id, gw / 2 - 4, y + 3, 0.5, 0.5);
        weapon(wep, gw / 2 + 10, y + 3);
    }

    const double race = num(rec, "race");
    // An unknown race, such as 99 or 4.5, draws no icon and also skips the ultra lookup.
    const bool known = race >= character::fish && race <= character::frog && race == std::floor(race);
    if (known)
        pen.sprite(sprite_of(w, num(rec, "skin") == 1 ? "sprMapIconB" : "sprMapIcon"), race, 14, y + 4);

    // x moves 8 per icon: after an ultra icon the skills start at 38, without one at 30.
    double x = 30;
    const double ultra = num(rec, "ultra");
    if (known && ultra >= 1 && ultra <= 3)
        if (const UltraRow* u = scrUltras().row(race, ultra)) {
            pen.sprite(sprite_of(w, "sprUltraIconHUD"), u->ultr_indx, x, y + 10, 0.5, 0.5);
            x += 8;
        }
    const double patience = num(rec, "patienceskill");
    for (const double m : skills) {
        pen.sprite(sprite_of(w, "sprSkillIconHUD"), m, x, y + 10, 0.5, 0.5);
        if (m == patience && patience != 0)
            pen.sprite(sprite_of(w, "sprPatienceIconHUD"), 0, x, y + 10, 0.5, 0.5);
        x += 8;
    }
}

} // namespace hvx
