/*
 * Registers the controller's members, its own and those inherited from ProgressFields, under text
 * names in one field table. Plain numbers, texts and free-form values use the table's own entry
 * kinds, while fixed-size arrays and crown grids get a getter and setter pair built here. Those
 * setters check the whole incoming value before they store it, so a refused write leaves the
 * member as it was. The statistics come from the shared stat table rather than being listed again.
 */
#include "core/stat_table.h"
#include "core/uber_cont.h"

#include <cmath>
#include <utility>

namespace hvx {

namespace {
// Builds a fresh list, so changing the result does not change the member.
template <std::size_t N> Value array_value(const std::array<double, N>& a) {
    Value v = Value::array();
    for (double d : a) v.push_back(d);
    return v;
}

// Accepts a list of exactly N finite numbers. For the four touch durations, a list of three, or
// one holding a text, returns false.
template <std::size_t N> bool read_array(const Value& v, std::array<double, N>& out) {
    if (!v.is_array() || v.size() != N) return false;
    std::array<double, N> a{};
    for (std::size_t i = 0; i < N; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return false;
        a[i] = v[i].get<double>();
    }
    // Copied in one go after the last element passed, so `out` can't end up half old and half new.
    out = a;
    return true;
}

// Owner: UberCont or the progress fields it holds.
template <class Owner, std::size_t N>
void add_array(FieldTable<UberCont>& t, std::string name, std::array<double, N> Owner::*m) {
    // The member pointer is captured by value because the lambdas are kept after this call
    // returns. `Owner` is deduced separately since a pointer to an inherited member has the base
    // class in its type, not UberCont.
    t.custom(
        std::move(name), [m](const UberCont& u) { return array_value(u.*m); },
        [m](UberCont& u, const Value& v) { return read_array(v, u.*m); });
}

// By character, then by crown.
void add_crown_grid(FieldTable<UberCont>& t, std::string name,
                    std::array<CrownArray, kCharacterMax + 1> ProgressFields::*m) {
    // The value is a list of rows, one per character index from 0 to kCharacterMax, each row a
    // list with one number per crown.
    t.custom(
        std::move(name),
        [m](const UberCont& u) {
            Value v = Value::array();
            for (const auto& row : u.*m) v.push_back(array_value(row));
            return v;
        },
        [m](UberCont& u, const Value& v) {
            // Rows are read into a local grid first. One bad row refuses the whole grid, even when
            // the rows before it were good.
            std::array<CrownArray, kCharacterMax + 1> grid{};
            if (!v.is_array() || v.size() != grid.size()) return false;
            for (std::size_t i = 0; i < grid.size(); ++i)
                if (!read_array(v[i], grid[i])) return false;
            u.*m = grid;
            return true;
        });
}

// Used as the check for members that other code treats as maps, so that a number or a list is not
// taken for one.
bool is_record(const Value& v) { return v.is_object(); }
} // namespace

// A member can be reached through this table when it has an entry here, and adding one to the
// class does not add it. `save_blocked` and `volume_events`, for instance, have none.
HVX_FIELDS(UberCont, t) {
    using U = UberCont;
    // All of these are doubles, flags included, which lets one loop register them. The name
    // usually matches the member, but "public" is a C++ keyword, so its member is `is_public`.
    // Inherited members fit the same list because a base member pointer converts to a UberCont
    // one.
    const std::pair<const char*, double U::*> numbers[] = {
        {"font", &U::font}, {"mainvol", &U::mainvol}, {"mainsound", &U::mainsound}, {"public", &U::is_public},
        {"paused", &U::paused}, {"_pause_old", &U::_pause_old}, {"want_pause", &U::want_pause},
        {"getpauseimg", &U::getpauseimg},
        {"pausespr", &U::pausespr}, {"saving", &U::saving}, {"saving_index", &U::saving_index},
        {"ideal_width", &U::ideal_width}, {"ideal_height", &U::ideal_height},
        {"view_xview_val", &U::view_xview_val}, {"view_yview_val", &U::view_yview_val},
        {"max_view_width", &U::max_view_width}, {"draw_unlock", &U::draw_unlock}, {"date_day", &U::date_day},
        {"date_month", &U::date_month}, {"date_year", &U::date_year}, {"april_fools", &U::april_fools},
        {"xmas", &U::xmas}, {"halloween", &U::halloween}, {"birthday", &U::birthday},
        {"daily_run", &U::daily_run}, {"weekly_run", &U::weekly_run}, {"daily_request", &U::daily_request},
        {"weekly_request", &U::weekly_request}, {"get_daily_times", &U::get_daily_times},
        {"get_weekly_times", &U::get_weekly_times},
        {"daily_seed", &U::daily_seed}, {"seedoffset", &U::seedoffset}, {"daily_time", &U::daily_time},
        {"can_daily", &U::can_daily}, {"can_weekly", &U::can_weekly}, {"update_request", &U::update_request},
        {"update_message", &U::update_message}, {"rp_bl_req", &U::rp_bl_req}, {"splat_index", &U::splat_index},
        {"showtutorial", &U::showtutorial}, {"checksettings", &U::checksettings}, {"dont_save", &U::dont_save},
        {"want_restart", &U::want_restart}, {"want_menu", &U::want_menu}, {"want_menu2", &U::want_menu2},
        {"show_results", &U::show_results}, {"continued_run", &U::continued_run}, {"boss", &U::boss},
        {"bossintro", &U::bossintro}, {"bossnamex", &U::bossnamex}, {"bossx", &U::bossx},
        {"localcoop", &U::localcoop}, {"gamepad_sel", &U::gamepad_sel}, {"volqueue", &U::volqueue},
        // The options and the progress the loader fills.
        {"opt_scaling", &U::opt_scaling}, {"opt_keyboard", &U::opt_keyboard}, {"opt_online", &U::opt_online},
        {"opt_achievs", &U::opt_achievs}, {"opt_console", &U::opt_console}, {"opt_updates", &U::opt_updates},
        {"opt_healthcol", &U::opt_healthcol}, {"opt_cursorcol", &U::opt_cursorcol},
        {"opt_outlines", &U::opt_outlines}, {"opt_hud", &U::opt_hud}, {"opt_simplify", &U::opt_simplify},
        {"opt_gamepad", &U::opt_gamepad}, {"opt_musvol", &U::opt_musvol}, {"opt_sfxvol", &U::opt_sfxvol},
        {"opt_ambvol", &U::opt_ambvol}, {"opt_sndvol", &U::opt_sndvol}, {"opt_prtcls", &U::opt_prtcls},
        {"opt_bloom", &U::opt_bloom}, {"opt_walls", &U::opt_walls}, {"opt_crosshair", &U::opt_crosshair},
        {"opt_timer", &U::opt_timer}, {"opt_bossintro", &U::opt_bossintro}, {"opt_shake", &U::opt_shake},
        {"opt_assist", &U::opt_assist}, {"opt_resolution", &U::opt_resolution},
        {"opt_activecam", &U::opt_activecam}, {"opt_controls_scale", &U::opt_controls_scale},
        {"opt_pausebutton", &U::opt_pausebutton}, {"opt_sideart", &U::opt_sideart},
        {"opt_firemode", &U::opt_firemode}, {"opt_assistpos", &U::opt_assistpos}, {"protowep", &U::protowep},
        {"hardgot", &U::hardgot}, {"tot_time", &U::tot_time}, {"racemax", &U::racemax},
        {"crownmax", &U::crownmax}, {"tot_kill_daily", &U::tot_kill_daily},
        {"tot_kill_weekly", &U::tot_kill_weekly},
    };
    for (const auto& [name, member] : numbers) t.number(name, member);
    t.text("unlock_text", &U::unlock_text);
    t.text("local_id", &U::local_id);
    t.text("opt_language", &U::opt_language);
    t.value("playerinstances", &U::playerinstances, is_record);
    t.value("saveData", &U::saveData, is_record);
    // These four go without the record check because they hold other kinds too: the first two are
    // null until data comes, and the last two start as -1.
    t.value("weekly_data", &U::weekly_data);
    t.value("update_info", &U::update_info);
    t.value("rp_unlisted", &U::rp_unlisted);
    t.value("rp_approved", &U::rp_approved);
    // Arrays with one slot per character. They share one type, so a single list and loop can hold
    // them.
    const std::pair<const char*, CharArray ProgressFields::*> arrays[] = {
        {"race_swep", &U::race_swep}, {"cgot", &U::cgot},       {"cskin", &U::cskin},
        {"cskingot", &U::cskingot},   {"cwep", &U::cwep},       {"race_skin", &U::race_skin},
    };
    for (const auto& [name, member] : arrays) add_array(t, name, member);
    // A new row in the stat table is registered here without further change.
    for (const auto& s : kStatTable) add_array(t, s.name, s.member);
    // These two have their own lengths, which the template takes from the member's type, so the
    // setter demands exactly that many numbers.
    add_array(t, "chiev_have", &U::chiev_have);
    add_array(t, "touch_duration", &U::touch_duration);
    add_crown_grid(t, "crowngot", &U::crowngot);
    add_crown_grid(t, "race_crown", &U::race_crown);
}

} // namespace hvx
