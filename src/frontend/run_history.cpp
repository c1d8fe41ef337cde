/*
 * Keeps the history of daily and weekly runs and works out average scores from it.
 * load_run_history brings whatever the file holds into one fixed shape: two objects of runs and a
 * pair of kill totals, with Reader leaving out and reporting what does not fit. scrSendDailyData
 * builds on that shape to add the current run under its seed, save the result and post the run.
 * Totals are stored apart from the runs, so a change to one must keep the other in step.
 */
#include "frontend/run_history.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/print.h"
#include "core/records_file.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/data/files.h"
#include "engine/log.h"
#include "engine/os/datetime.h"
#include "engine/sprites.h"
#include "frontend/run_post.h"
#include "player/ids.h"
#include "player/player.h"
#include "run/game_cont.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {

// No cause of death: what a record holds when the last hit was no sprite.
constexpr double kNoCause = 385;

// Reads a history file's parts, saying in the console and the error log
// what it leaves out, so the player learns why a list is short.
struct Reader {
    World& w;
    // Drops to false at the first report and stays there; scrSendDailyData then moves the old file
    // aside before saving.
    bool clean = true;

    void report(const std::string& why) {
        const std::string line = std::string(kRunHistoryFile) + ": " + why;
        print(w, line);
        log_error(line);
        clean = false;
    }

    // A missing part is normal and gives an empty object without a report. One bad run is dropped
    // by itself and the others are kept.
    Value kind(const Value& file, const char* name) {
        Value out = Value::object();
        if (!file.contains(name)) return out;
        const Value& runs = file[name];
        if (!runs.is_object()) {
            report(std::string("\"") + name + "\" is not a record of runs; no " + name + " runs are shown");
            return out;
        }
        for (auto it = runs.begin(); it != runs.end(); ++it) {
            if (it.value().is_object())
                out[it.key()] = it.value();
            else
                report(std::string(name) + " run \"" + it.key() + "\" is not a record; left out");
        }
        return out;
    }

    // Slot 0 is the daily total and slot 1 the weekly one. One unusable number resets both to 0,
    // and entries past the second are dropped.
    Value kills(const Value& file) {
        Value out = Value::array({0, 0});
        if (!file.contains("kills")) return out;
        const Value& k = file["kills"];
        const bool good = k.is_array() && k.size() >= 2 && k[0].is_number() && k[1].is_number() &&
                          std::isfinite(k[0].get<double>()) && std::isfinite(k[1].get<double>());
        if (!good) {
            report("\"kills\" is not two numbers; the average scores read 0");
            return out;
        }
        return Value::array({k[0], k[1]});
    }
};

// Missing, unreadable and non-finite values all read as 0, so the result can be compared without
// further checks.
double number_at(const Value& rec, const char* key) {
    if (!rec.is_object() || !rec.contains(key)) return 0;
    const double v = value_number(rec[key], 0);
    return std::isfinite(v) ? v : 0;
}

Value run_record(World& w, const Player& p, const GameCont& gc, const UberCont& uc) {
    Value skills = Value::array();
    // Patience is left out of the list; the record has a patienceskill field of its own.
    for (const MutationId m : gc.skills.ids())
        if (m != mutation::patience) skills.push_back(m);
    // The killer is saved by sprite name when there is one and as the number kNoCause otherwise,
    // so readers of killed_by must accept both types.
    const SpriteInfo* hit =
        w.sprites && p.last_hit >= 0 ? w.sprites->get(static_cast<int>(p.last_hit)) : nullptr;
    return Value{{"race", p.race},
                 {"skin", p.bskin},
                 {"ultra", gc.ultra},
                 {"skills", skills},
                 {"patienceskill", gc.patienceskill},
                 {"wep", p.wep},
                 {"bwep", p.bwep},
                 {"crown", gc.crown},
                 {"day", uc.date_day},
                 {"month", uc.date_month},
                 {"timestamp", datetime_day_count(datetime_now())},
                 {"area", gc.area},
                 {"subarea", gc.subarea},
                 {"loop", gc.loops},
                 {"killed_by", hit ? Value(hit->name) : Value(kNoCause)},
                 {"kills", gc.kills}};
}

} // namespace

Value load_run_history(World& world, bool* clean) {
    // All three keys exist from the start, so callers can index them even when nothing could be
    // read.
    Value history{{"daily", Value::object()}, {"weekly", Value::object()}, {"kills", Value::array({0, 0})}};
    const auto path = data_file(world, kRunHistoryFile);
    const auto file = path ? struct_secure_load(world, *path) : std::nullopt;
    // No file at all counts as a good read. Only a file that is there but gave no value starts out
    // as not clean.
    Reader read{world, file.has_value() || !path || !file_exists(*path)};
    if (file && !file->is_object()) read.report("is not a record of runs; nothing is shown");
    if (file && file->is_object()) {
        history["daily"] = read.kind(*file, "daily");
        history["weekly"] = read.kind(*file, "weekly");
        history["kills"] = read.kills(*file);
    }
    if (clean) *clean = read.clean;
    return history;
}

std::string_view history_kind(std::string_view viewtype) {
    return viewtype == "weekly" ? "weekly" : "daily";
}

// Divides a kind's kill total by its number of runs: 600 kills over 4 runs give 150. No runs, or a
// total that cannot be used, gives 0 instead of a division by zero.
double history_average(const Value& history, std::string_view kind) {
    const std::string k(history_kind(kind));
    const std::size_t count = history.contains(k) && history[k].is_object() ? history[k].size() : 0;
    if (count == 0 || !history.contains("kills") || !history["kills"].is_array()) return 0;
    const Value& kills = history["kills"];
    const std::size_t at = k == "weekly" ? 1 : 0;
    if (kills.size() <= at) return 0;
    const double total = value_number(kills[at], 0);
    return std::isfinite(total) ? total / static_cast<double>(count) : 0;
}

// Does nothing outside daily and weekly runs, for a continued run, or while update_info is null.
// For a daily run the seed is saved at the end even if no record could be made, and
// PlayButton::act checks it to show results instead of a second run.
void scrSendDailyData(World& w) {
    UberCont* uc = uber(w);
    if (!uc || uc->daily_run == 0 || uc->update_info.is_null() || uc->continued_run != 0) return;
    const GameCont* gc = game_cont(w);
    const Player* me = find_local_player(w);
    if (gc && me) {
        bool clean = true;
        Value history = load_run_history(w, &clean);
        const bool weekly = uc->weekly_run != 0;
        const std::string seed = number_text(game(w).rng.seed());
        // This reference and total below stay valid because load_run_history has already put the
        // keys in, so indexing history inserts nothing.
        Value& runs = history[weekly ? "weekly" : "daily"];
        const bool had = runs.contains(seed);
        const double old = had ? number_at(runs[seed], "kills") : 0;
        double entry = 0, average = 0;
        // A run is stored when its seed is new or it beats the stored kills; a tie keeps the old
        // record, and entry and average are then posted as 0.
        if (!had || old < gc->kills) {
            Value& total = history["kills"][weekly ? 1 : 0];
            // A better weekly retry adds only its improvement: 200 stored and 350 now add 150, so
            // the total still matches the one record kept for that seed.
            const double gain = weekly && had ? std::max(0.0, gc->kills - old) : gc->kills;
            total = value_number(total, 0) + gain;
            runs[seed] = run_record(w, *me, *gc, *uc);
            // Counted after the run went in, so the average includes it and the divisor is at
            // least 1.
            entry = static_cast<double>(runs.size());
            average = value_number(total, 0) / entry;
            // What did not read is kept beside the new history, never written over.
            if (const auto path = data_file(w, kRunHistoryFile)) {
                // Must come before the save, which writes to this same path.
                if (!clean && file_exists(*path)) files::move_aside(*path, ".bad");
                struct_secure_save(*path, history);
                const auto work = work_file(w, kRunHistoryFile);
                if (work != path) struct_secure_save(*work, history);
            }
        }
        // A weekly run is posted only once it got past difficulty 3.
        if (!weekly || gc->hard > 3) scrPostRunReport(w, entry, average);
    }
    // Today's daily counts as played.
    if (uc->weekly_run == 0) save_set_val(w, "etc", "seed", uc->daily_seed);
}

} // namespace hvx
