#include "flow/remote_requests.h"

#include "core/game.h"
#include "core/print.h"
#include "core/rng.h"
#include "core/utils.h"
#include "engine/log.h"
#include "engine/os/datetime.h"
#include "engine/os/dialogs.h"
#include "frontend/hb_api.h"

#include <cmath>
#include <optional>

namespace hvx {

namespace {

// The four weapon ranges a replaced weekly weapon is drawn from.
constexpr double kWeeklyWeaponRanges[4][2] = {{2, 36}, {47, 55}, {57, 97}, {104, 125}};

void refuse(World& w, const std::string& what, const std::string& why) {
    printc(w, what + ": " + why, log_colour::yellow);
}

// Why a request brought no body: refused, timed out, cut short, too large, or not 2xx.
std::string no_body_reason(const HttpEvent& e) {
    if (e.state == HttpState::Failed) return e.error.empty() ? "no answer" : e.error;
    return "HTTP status " + std::to_string(e.status);
}

// The answer's JSON object; nothing (and a log line) for anything else.
std::optional<Value> record_of(World& w, const HttpEvent& e, const std::string& what,
                               const std::string& then) {
    if (!e.ok()) {
        refuse(w, what, "no answer (" + no_body_reason(e) + ")" + then);
        return std::nullopt;
    }
    auto v = value_parse(e.body);
    if (!v || !v->is_object()) {
        refuse(w, what, "the answer is not a JSON object" + then);
        return std::nullopt;
    }
    return v;
}

const Value* member(const Value& rec, const char* key) {
    const auto it = rec.find(key);
    return it == rec.end() ? nullptr : &*it;
}

// A member as scrReal reads it: absent 0, a text as a decimal number.
double real_of(const Value& rec, const char* key) {
    const Value* v = member(rec, key);
    return v ? scrReal(*v) : 0;
}

// A seed the run start takes, and reads as scrReal reads it ("12abc" is refused).
std::optional<double> usable_seed(const Value& v) {
    const auto s = parse_seed(v);
    if (!s || *s != scrReal(v)) return std::nullopt;
    return s;
}

bool whole_in(double v, double lo, double hi) {
    return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}

bool text_list(const Value& v) {
    if (!v.is_array()) return false;
    for (const Value& e : v)
        if (!e.is_string()) return false;
    return true;
}

void extra_list(UberCont& uc, const HttpEvent& e) {
    World& w = uc.world();
    const std::string what = "Resource-pack extra list";
    auto rec = record_of(w, e, what, "; not asked again");
    if (!rec) return;
    // Absent lists read as empty; lists of anything but names are refused whole.
    Value lists[2] = {Value::array(), Value::array()};
    const char* keys[2] = {"unlisted", "approved"};
    for (int i = 0; i < 2; ++i) {
        const auto it = rec->find(keys[i]);
        if (it == rec->end()) continue;
        if (!text_list(*it))
            return refuse(w, what, std::string("\"") + keys[i] + "\" is not a list of names");
        lists[i] = std::move(*it);
    }
    uc.rp_unlisted = std::move(lists[0]);
    uc.rp_approved = std::move(lists[1]);
    uc.rp_bl_req = -1;
}

std::string member_text(const Value& rec, const char* key) {
    const Value* v = member(rec, key);
    return v ? print_text(*v) : std::string();
}

void update_info(UberCont& uc, const HttpEvent& e) {
    World& w = uc.world();
    auto rec = record_of(w, e, "Update information", "");
    if (!rec) return;
    // The answer as it came; a huge one only in part.
    constexpr std::size_t kShown = 2000;
    log_info("update information: " + e.body.substr(0, kShown) + (e.body.size() > kShown ? "..." : ""));
    const double version = real_of(*rec, "version");
    if (version > kBuildNumber) {
        const std::string text = "Update " + member_text(*rec, "versionName") + " b" + number_text(version) +
                                 " available.\n Open download page?";
        uc.update_message = game(w).host->show_question(text);
    }
    uc.update_info = std::move(*rec);
}

void daily_data(UberCont& uc, const HttpEvent& e) {
    World& w = uc.world();
    uc.get_daily_times += 1;
    if (uc.get_daily_times > kRemoteAnswersHandled) return;
    const auto rec = record_of(w, e, "Daily data", "; asking again");
    if (!rec) {
        uc.daily_request = hb_api(w, "daily");
        return;
    }
    const Value* given = member(*rec, "seed");
    const auto seed = given ? usable_seed(*given) : std::nullopt;
    uc.daily_seed = seed.value_or(0) + uc.seedoffset;
    // Whole seconds, never below 0: the clock counts it down to 0 and stops.
    const double time = real_of(*rec, "time");
    uc.daily_time = std::isfinite(time) && time > 0 ? std::floor(time) : 0;
    uc.can_daily = uc.daily_seed > 0 && uc.opt_console == 0 ? 1 : 0;
    if (!(uc.daily_seed > 0))
        refuse(w, "Daily data",
               given ? "the seed \"" + describe_seed(*given) +
                           "\" is not a whole number from 1 to 4294967295; no daily run"
                     : "no seed; no daily run");
}

// The record's value under `key`, when present, made a whole number of its
// set, or replaced by a draw of the runtime's random source.
template <class Draw> void check_weekly(Value& rec, const char* key, double lo, double hi, Draw draw) {
    const auto it = rec.find(key);
    if (it == rec.end()) return;
    const double v = scrReal(*it);
    *it = whole_in(v, lo, hi) ? v : draw();
}

void weekly_data(UberCont& uc, const HttpEvent& e) {
    World& w = uc.world();
    uc.get_weekly_times += 1;
    if (uc.get_daily_times >= kRemoteAnswersHandled || uc.get_weekly_times > kRemoteAnswersHandled) return;
    auto rec = record_of(w, e, "Weekly data", "; asking again");
    if (!rec) {
        uc.weekly_request = hb_api(w, "weekly");
        return;
    }
    const Value* given = member(*rec, "seed");
    const auto seed = given ? usable_seed(*given) : std::nullopt;
    if (!seed) {
        if (given)
            refuse(w, "Weekly data",
                   "the seed \"" + describe_seed(*given) + "\" is not a whole number from 0 to 4294967295");
        uc.can_weekly = 0;
        uc.weekly_data = nullptr;
        print(w, "Failed to retrieve weeklydata");
        return;
    }
    uc.can_weekly = uc.opt_console == 0 ? 1 : 0;
    (*rec)["seed"] = *seed;
    // Everyone who fetched this file draws the same replacements.
    RuntimeRandom& r = w.rand;
    r.set_seed(static_cast<std::uint32_t>(*seed));
    (*rec)["week"] = iso_week(static_cast<int>(uc.date_year), static_cast<int>(uc.date_month),
                              static_cast<int>(uc.date_day));
    const auto weapon = [&r] {
        double drawn[4];
        for (int i = 0; i < 4; ++i)
            drawn[i] = r.irandom_range(kWeeklyWeaponRanges[i][0], kWeeklyWeaponRanges[i][1]);
        return r.choose({drawn[0], drawn[1], drawn[2], drawn[3]});
    };
    // Characters 1-15, skins 0-1, weapons 0-125, crowns 0-13; the start
    // weapon takes the weapon's rule.
    check_weekly(*rec, "char", 1, 15, [&r] { return r.irandom_range(1, 12); });
    check_weekly(*rec, "bskin", 0, 1, [&r] { return r.irandom(1); });
    check_weekly(*rec, "wep", 0, 125, weapon);
    check_weekly(*rec, "startwep", 0, 125, weapon);
    check_weekly(*rec, "crown", 0, 13, [&r] { return r.irandom_range(2, 13); });
    uc.weekly_data = std::move(*rec);
}

} // namespace

double request_update_info(World& world) {
    return remote_data_get(world, "hvxmobile.json");
}

double request_pack_extra_list(World& world) {
    return remote_data_get(world, "hvxm_resourcepack_extra.json");
}

void scrUberContHttp(UberCont& uc, const HttpEvent& e) {
    if (e.state == HttpState::Progress || e.id < 0) return;
    const double id = e.id;
    if (id == uc.rp_bl_req)
        extra_list(uc, e);
    else if (id == uc.update_request)
        update_info(uc, e);
    else if (id == uc.daily_request)
        daily_data(uc, e);
    else if (id == uc.weekly_request)
        weekly_data(uc, e);
}

void scrUberContDialog(UberCont& uc, const DialogEvent& e) {
    if (uc.update_message < 0 || e.id != uc.update_message || !e.status) return;
    Game& g = game(uc);
    if (!g.remote.download_page.empty()) g.host->open_url(g.remote.download_page);
}

} // namespace hvx
