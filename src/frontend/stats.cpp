/*
 * Shows the statistics screen and works out the unlock progress behind it. DrawStats::create
 * copies the progress fields out of UberCont, lays out the StatChar buttons and formats the play
 * times; the pages then draw from that copy. A click on a button sets DrawStats::select, where 0
 * means the overall page and other values a character's page. Text is placed through a cursor:
 * column starts one, and draw_stat and draw_stat_header each move it down a line.
 */
#include "frontend/stats.h"

#include "core/game.h"
#include "core/localisation.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"
#include "frontend/area_labels.h"
#include "player/ids.h"
#include "render/snd.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(DrawStats)
HVX_FIELDS(DrawStats, t) {
    t.whole("select", &DrawStats::select, 0, kCharacterMax)
        .number("progress", &DrawStats::progress)
        .number("maxprogress", &DrawStats::maxprogress);
}
HVX_REGISTER(StatChar)
HVX_FIELDS(StatChar, t) {
    t.whole("num", &StatChar::num, 0, kCharacterMax).flag("selected", &StatChar::selected);
}

namespace {

// Values of 100 and more stay whole. A negative value would spoil the padding, so both callers
// clamp to 0 first.
std::string two_digits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

double at(const CharArray& a, int c) { return a[static_cast<std::size_t>(c)]; }

constexpr int kLabelGrey = 125 + 131 * 256 + 141 * 65536;

// The start-up count of one character: its crowns, itself and its B-skin.
double race_unlocks(const ProgressFields& s, int c) {
    // Crown 1 counts for everyone, so a character never scores below 1. The 15 that callers add to
    // their maximum stands for the kCrownMax crowns plus the two flags below; change them
    // together.
    double n = 0;
    for (int k = 1; k <= kCrownMax; ++k) n += (k == 1 || s.crowngot[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] != 0) ? 1 : 0;
    return n + (at(s.cgot, c) != 0 ? 1 : 0) + (at(s.cskingot, c) != 0 ? 1 : 0);
}

} // namespace

// Fractions are dropped, and negative or NaN input becomes 0 because std::max then keeps its first
// argument. 3725.9 gives 3725, shown as 01:02:05.
std::string scrTime(double seconds) {
    const auto s = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    return two_digits(s / 3600) + ":" + two_digits((s % 3600) / 60) + ":" + two_digits(s % 60);
}

// Thirty frames make a second. 2000 frames are 66 seconds and 20 frames; 20 / 30 * 100 rounds to
// 67, giving 01:06.67. The largest rest, 29, rounds to 97, so the hundredths never carry. Minutes
// run on past 59.
std::string scrTimeSpeedrun(double frames) {
    const auto f = static_cast<long long>(std::max(0.0, std::floor(frames)));
    const long long s = f / 30, rest = f % 30;
    const auto hundredths = static_cast<long long>(round_even(static_cast<double>(rest) / 30 * 100));
    return two_digits(s / 60) + ":" + two_digits(s % 60) + "." + two_digits(hundredths);
}

// 61 out of 183 is 33.3, rounded to 33 and padded to 033%. A maximum of 0 gives 000% instead of a
// division by zero.
std::string unlock_percent(double count, double maximum) {
    const double share = maximum > 0 ? round_even(count / maximum * 100) : 0;
    std::string digits = number_text(share);
    while (digits.size() < 3) digits = "0" + digits;
    return digits + "%";
}

// Counts characters 1 to 12 at 15 each, so 180 is enough for achievement 43 here.
// DrawStats::create grants the same one on overall_progress, which asks for 183.
void scrInitStats(World& world, const ProgressFields& self) {
    double count = 0, maximum = 0;
    for (int c = 1; c <= 12; ++c) {
        maximum += 15;
        count += race_unlocks(self, c);
    }
    if (count >= maximum) scrAchievement(world, 43);
}

Progress overall_progress(const ProgressFields& s) {
    Progress p;
    for (int c = 1; c <= 12; ++c) {
        p.maximum += 15;
        p.count += race_unlocks(s, c);
    }
    // Characters 14 and 15 add one point each and hard mode one more, taking the maximum from 180
    // to 183. Character 13 is not part of the sum.
    p.maximum += 2;
    for (const int c : {14, 15}) p.count += at(s.cgot, c) != 0 ? 1 : 0;
    p.maximum += 1;
    p.count += s.hardgot != 0 ? 1 : 0;
    return p;
}

double race_progress(const ProgressFields& s, int c) {
    // From 13 on there is no partial score: the full 15 once unlocked, else 0.
    if (c >= 13) return at(s.cgot, c) != 0 ? 15 : 0;
    double n = 0;
    for (int k = 1; k <= kCrownMax; ++k) n += (k == 1 || s.crowngot[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] != 0) ? 1 : 0;
    // Differs from race_unlocks in one point: a cwep other than the race's race_swep counts here
    // in place of cgot.
    return n + (at(s.cwep, c) != at(s.race_swep, c) ? 1 : 0) + (at(s.cskingot, c) != 0 ? 1 : 0);
}

UniqueLine unique_stat_line(const ProgressFields& s, int c) {
    if (c < 1 || c > 12) return {};
    const double v = at(s.ctot_uniq, c);
    if (!(v > 0)) return {};
    enum class Shown { number, time, share };
    struct Row {
        const char* label;
        Shown shown;
    };
    // One row per character in number order, read as rows[c - 1]; moving a row would give
    // characters the wrong label and format.
    static constexpr Row rows[] = {
        {"ROLLS", Shown::number},     {"DEFLECTS", Shown::number}, {"TELEKINESIS", Shown::time},
        {"EXPLODED", Shown::number},  {"SNARE KILLS", Shown::number}, {"CUZ TIME", Shown::time},
        {"FIRING", Shown::share},     {"EATEN", Shown::number},    {"HEADLESS", Shown::time},
        {"MOST ALLIES", Shown::number}, {"BEAM TIME", Shown::time}, {"ROVU KILLS", Shown::number},
    };
    const Row& r = rows[c - 1];
    switch (r.shown) {
    case Shown::number:
        return {r.label, number_text(v)};
    case Shown::time:
        return {r.label, scrTime(std::floor(v / 30))};
    case Shown::share: {
        // An older save may hold the counter without any time played.
        const double played = at(s.ctot_time, c);
        if (!(played > 0)) return {r.label, "0%"};
        // The counter is in frames and played in seconds, hence the division by 30. For 1000
        // frames in 300 seconds, 33.33 / 300 is 11.111%, and the extra factor of 100 around the
        // rounding keeps two decimals: 11.11%.
        return {r.label, number_text(std::round(v / 30 / played * 100 * 100) / 100) + "%"};
    }
    }
    return {};
}

// ---------------------------------------------------------------- the screen

void DrawStats::create() {
    World& w = world();
    races = scrRaces();
    // Copied first, since the layout and the counts below read these fields. Later changes to
    // UberCont do not reach the open screen.
    if (const UberCont* uc = uber(w)) static_cast<ProgressFields&>(*this) = *uc;
    maxraceprogress = 15;
    race_prog.fill(0);
    select = 0;
    const double H = w.view_h;
    const bool all_three = cgot[13] != 0 && cgot[14] != 0 && cgot[15] != 0;
    // With all three extra characters there are sixteen buttons, 20 px apart. Starting at 10 puts
    // the last one at 310; from 16 it would stand at 316.
    double bx = all_three ? 10 : 16;
    auto button = [&](int num) {
        auto* b = w.create<StatChar>(w.view_x + bx, w.view_y + H - 32);
        b->num = num;
        b->depth = -150;
        bx += 20;
    };
    button(0);
    for (int c = 1; c <= 12; ++c) button(c);
    for (int c = 13; c <= 15; ++c)
        if (cgot[static_cast<std::size_t>(c)] != 0) button(c);
    const Progress p = overall_progress(*this);
    progress = p.count;
    maxprogress = p.maximum;
    for (int c = 1; c <= 15; ++c) race_prog[static_cast<std::size_t>(c)] = race_progress(*this, c);
    w.view_x = w.view_y = 0;
    if (UberCont* uc = uber(w)) uc->view_xview_val = uc->view_yview_val = 0;
    if (progress >= maxprogress) scrAchievement(w, 43);
    time = scrTime(tot_time);
    for (int c = 1; c <= 15; ++c) {
        baked_tottime[static_cast<std::size_t>(c)] = scrTime(ctot_time[static_cast<std::size_t>(c)]);
        baked_fastest[static_cast<std::size_t>(c)] = scrTimeSpeedrun(cbst_fast[static_cast<std::size_t>(c)]);
    }
}

void DrawStats::step() {
    World& w = world();
    if (!(w.input.key_pressed(vk::alt) || w.input.key_pressed(vk::lalt) || w.input.key_pressed(vk::ralt))) return;
    UberCont* uc = uber(w);
    const auto race = static_cast<std::size_t>(select);
    if (!uc || race >= uc->crowngot.size()) return;
    // This writes to UberCont and not to the screen's copy, so the percentages shown stay as they
    // were until create runs again. Crown 1 is skipped because the counts take it as owned.
    for (int k = 2; k <= kCrownMax; ++k) uc->crowngot[race][static_cast<std::size_t>(k)] = 1;
}

std::string DrawStats::race_name(double race) const {
    const CharacterRow* row = races.row(race);
    return row ? std::string(row->race_name) : std::string();
}

void DrawStats::column(double x) {
    statx = x;
    staty = world().view_y + 52;
    line = 0;
}

void DrawStats::draw_stat_header(const std::string& text) {
    World& w = world();
    if (Renderer* r = w.renderer) {
        r->draw_set_halign(HAlign::Centre);
        r->draw_set_colour(c_white);
        draw_text_hvx(w, statx, staty + 8 * line, text);
        r->draw_set_halign(HAlign::Left);
    }
    // The line advances even without a renderer, and an empty text leaves a blank line, which the
    // pages use as a gap.
    line += 1;
}

void DrawStats::draw_stat(const std::string& label, const std::string& value) {
    World& w = world();
    if (Renderer* r = w.renderer) {
        const double y = staty + 8 * line;
        r->draw_set_halign(HAlign::Right);
        r->draw_set_colour(kLabelGrey);
        // Label and value meet at statx with 1 px of space on each side. Only the label is
        // localised and put in upper case.
        draw_text_shadow(w, statx - 1, y, upper(loc(w, label)));
        r->draw_set_halign(HAlign::Left);
        r->draw_set_colour(c_white);
        draw_text_shadow(w, statx + 1, y, value);
    }
    line += 1;
}

void DrawStats::draw() {
    if (select == 0)
        overall_page();
    else
        character_page(static_cast<int>(select));
}

void DrawStats::overall_page() {
    World& w = world();
    double kills = 0, loops = 0, runs = 0, deaths = 0, wins = 0, days = 0, hards = 0;
    // These are character numbers, not scores. The strict comparisons below keep the lower number
    // on a tie. fastest starts at 0 for none.
    int best = 1, streak = 1, fastest = 0, daily = 1, hard = 1;
    for (int c = 1; c <= 12; ++c) {
        kills += at(ctot_kill, c), loops += at(ctot_loop, c), runs += at(ctot_runs, c);
        deaths += at(ctot_dead, c), wins += at(ctot_wins, c), days += at(ctot_days, c), hards += at(ctot_hard, c);
        if (at(cbst_kill, c) > at(cbst_kill, best)) best = c;
        if (at(cbst_strk, c) > at(cbst_strk, streak)) streak = c;
        // Lower is better here, and 0 means no time. With 0, 5400 and 4800 frames for characters 1
        // to 3, 1 is skipped, 2 is taken and then 3 replaces it.
        if (at(cbst_fast, c) > 0 && (fastest == 0 || at(cbst_fast, c) < at(cbst_fast, fastest))) fastest = c;
        if (at(dbst_kill, c) > at(dbst_kill, daily)) daily = c;
        if (at(hbst_kill, c) > at(hbst_kill, hard)) hard = c;
    }
    column(w.view_x + 100);
    draw_stat_header("TOTAL");
    draw_stat("kills", number_text(kills));
    draw_stat("loops", number_text(loops));
    draw_stat("runs", number_text(runs));
    draw_stat("deaths", number_text(deaths));
    draw_stat("wins", number_text(wins));
    draw_stat("time", time);
    draw_stat("unlocks", unlock_percent(progress, maxprogress));
    draw_stat_header("");
    // best is 1 even when nobody has played, so the totals decide whether a record is shown.
    if (runs > 0) {
        draw_stat_header("BEST RUN");
        draw_stat(race_name(at(cbst_race, best)),
                  area_get_name(w, at(cbst_area, best), at(cbst_suba, best), at(cbst_loop, best)));
        draw_stat("kills", number_text(at(cbst_kill, best)));
        draw_stat_header("");
    }
    column(w.view_x + w.view_w - 70);
    if (runs > 0 && wins > 0) {
        draw_stat_header("BEST STREAK");
        draw_stat(race_name(streak), number_text(at(cbst_strk, streak)));
        draw_stat_header("");
    }
    if (wins > 0 && fastest > 0) {
        draw_stat_header("BEST TIME");
        draw_stat(race_name(fastest), scrTimeSpeedrun(at(cbst_fast, fastest)));
        draw_stat_header("");
    }
    if (days > 0) {
        draw_stat_header("DAILY");
        draw_stat(race_name(daily), area_get_name(w, at(dbst_area, daily), at(dbst_suba, daily), at(dbst_loop, daily)));
        draw_stat("kills", number_text(at(dbst_kill, daily)));
        draw_stat("runs", number_text(days));
        draw_stat_header("");
    }
    if (hardgot != 0 && hards > 0) {
        draw_stat_header("HARD");
        draw_stat(race_name(at(hbst_race, hard)),
                  area_get_name_hard(w, at(hbst_area, hard), at(hbst_suba, hard), at(hbst_loop, hard)));
        draw_stat("kills", number_text(at(hbst_kill, hard)));
        draw_stat("runs", number_text(hards));
        draw_stat_header("");
    }
}

void DrawStats::character_page(int c) {
    World& w = world();
    // A locked character can be selected during a weekly run; its page stays empty.
    if (c < 1 || c > kCharacterMax || at(cgot, c) == 0) return;
    column(w.view_x + 100);
    draw_stat_header(race_name(c));
    draw_stat("kills", number_text(at(ctot_kill, c)));
    draw_stat("loops", number_text(at(ctot_loop, c)));
    draw_stat("runs", number_text(at(ctot_runs, c)));
    draw_stat("deaths", number_text(at(ctot_dead, c)));
    draw_stat("wins", number_text(at(ctot_wins, c)));
    draw_stat("time", baked_tottime[static_cast<std::size_t>(c)]);
    draw_stat("unlocks", unlock_percent(race_prog[static_cast<std::size_t>(c)], maxraceprogress));
    if (const UniqueLine u = unique_stat_line(*this, c); !u.label.empty()) draw_stat(u.label, u.value);
    if (at(ctot_runs, c) > 0) {
        draw_stat_header("");
        draw_stat_header("BEST RUN");
        draw_stat("area", area_get_name(w, at(cbst_area, c), at(cbst_suba, c), at(cbst_loop, c)));
        draw_stat("kills", number_text(at(cbst_kill, c)));
        // The column changes only inside this branch, so with no ctot_runs the daily and hard
        // sections continue down the left column.
        column(w.view_x + w.view_w - 70);
        if (at(ctot_wins, c) > 0) {
            draw_stat_header("FASTEST");
            draw_stat("", baked_fastest[static_cast<std::size_t>(c)]);
            draw_stat_header("");
        }
        // Tested on the best streak, so a current streak of 0 is still listed.
        if (at(cbst_strk, c) > 0) {
            draw_stat_header("STREAKS");
            draw_stat("current", number_text(at(ctot_strk, c)));
            draw_stat("best", number_text(at(cbst_strk, c)));
            draw_stat_header("");
        }
    }
    if (at(ctot_days, c) > 0) {
        draw_stat_header("DAILY");
        draw_stat("area", area_get_name(w, at(dbst_area, c), at(dbst_suba, c), at(dbst_loop, c)));
        draw_stat("kills", number_text(at(dbst_kill, c)));
        draw_stat("runs", number_text(at(ctot_days, c)));
        draw_stat_header("");
    }
    if (hardgot != 0 && at(ctot_hard, c) > 0) {
        draw_stat_header("HARD");
        draw_stat("area", area_get_name_hard(w, at(hbst_area, c), at(hbst_suba, c), at(hbst_loop, c)));
        draw_stat("kills", number_text(at(hbst_kill, c)));
        draw_stat("runs", number_text(at(ctot_hard, c)));
        draw_stat_header("");
    }
}

// ---------------------------------------------------------------- the buttons

void StatChar::create() {
    World& w = world();
    mask_index = sprite_named(w, "mskCharSelect");
    // draw picks the frame by character number, so the image must not animate.
    image_speed = 0;
    selected = 0;
}

void StatChar::leftPressed() {
    World& w = world();
    const UberCont* uc = uber(w);
    // The overall page needs no unlock, and a weekly run opens locked characters too. draw has no
    // such exception and keeps their locked picture.
    const bool open = num == 0 || (uc && progress_slot(uc->cgot, num) && *progress_slot(uc->cgot, num) != 0) ||
                      (uc && uc->weekly_run != 0);
    if (!open) return;
    snd_play(w, "sndUiClick");
    // Clearing comes before marking; the other order would wipe this button's own mark as well.
    w.with<StatChar>([](StatChar& b) { b.selected = 0; });
    selected = 1;
    w.with<DrawStats>([&](DrawStats& d) { d.select = num; });
}

void StatChar::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    const UberCont* uc = uber(w);
    const bool open = num == 0 || (uc && progress_slot(uc->cgot, num) && *progress_slot(uc->cgot, num) != 0);
    const int spr = r->sprite_find(open ? "sprCharSelect" : "sprCharSelectLocked");
    r->draw_sprite_ext(spr, num, x, y + 16, 1, 1, 0, selected == 1 ? c_white : c_gray, 1);
}

} // namespace hvx
