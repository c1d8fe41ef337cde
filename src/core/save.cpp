/*
 * Keeps the flat save map and moves it between the controller and the disk. Reads and writes go to
 * the controller's saveData under a joined key; without a controller a read gives its default and
 * a write does nothing. load_main_save builds a map from the file, while scrSave copies the
 * controller's arrays into its map and writes that out whole, so keys it does not touch survive.
 * The typed readers build on save_get_val, so they treat a missing key as it does.
 */
#include "core/save.h"

#include "core/files_gate.h"
#include "engine/data/files.h"
#include "core/game.h"
#include "core/stat_table.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/log.h"

#include <cmath>

namespace hvx {

KeyPart::KeyPart(double n) : text(number_text(n)) {}

// Section "cgot" and number 3 give "cgot_3".
std::string save_key(const KeyPart& section, const KeyPart& name) { return section.text + "_" + name.text; }

Value save_get_val(World& world, const KeyPart& section, const KeyPart& name, const Value& fallback) {
    const UberCont* uc = uber(world);
    if (!uc) return fallback;
    const auto it = uc->saveData.find(save_key(section, name));
    if (it == uc->saveData.end() || it->is_null()) return fallback;
    return *it;
}

void save_set_val(World& world, const KeyPart& section, const KeyPart& name, const Value& value) {
    if (UberCont* uc = uber(world)) uc->saveData[save_key(section, name)] = value;
}

void save_delete_val(World& world, const KeyPart& section, const KeyPart& name) {
    if (UberCont* uc = uber(world)) uc->saveData.erase(save_key(section, name));
}

double save_get_num(World& world, const KeyPart& section, const KeyPart& name, double fallback) {
    const Value v = save_get_val(world, section, name, fallback);
    if (v.is_number()) return v.get<double>();
    // A stored boolean counts as a number here, true as 1.
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return fallback;
}

double save_get_index(World& world, const KeyPart& section, const KeyPart& name, double fallback, double lo, double hi) {
    const double v = save_get_num(world, section, name, fallback);
    // NaN is caught by the floor comparison, as it equals nothing. The default is returned without
    // a range check, so a caller that uses the result as an index must pass one that fits.
    if (v < lo || v > hi || v != std::floor(v)) return fallback;
    return v;
}

std::string save_get_text(World& world, const KeyPart& section, const KeyPart& name, std::string_view fallback) {
    const Value v = save_get_val(world, section, name, std::string(fallback));
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return number_text(v.get<double>());
    return std::string(fallback);
}

std::optional<Value> parse_main_save(std::string_view text) {
    // Without a line break, find gives npos and this is the whole text; the size test below then
    // spares a second parse of the same text.
    const std::string_view first = text.substr(0, text.find('\n'));
    for (std::string_view part : {first, text}) {
        auto v = value_parse(part);
        if (v && v->is_object()) return v;
        if (first.size() == text.size()) break;
    }
    return std::nullopt;
}

Value load_main_save(World& world, bool& blocked) {
    blocked = false;
    const auto file = data_file(world, kMainSaveName);
    if (!file || !file_exists(*file)) return Value::object();
    const std::string& path = *file;
    const auto text = file_read_text(path, kMaxMainSaveBytes);
    if (text)
        if (auto parsed = parse_main_save(*text)) return std::move(*parsed);

    log_error(path + " does not hold a readable save");
    // Keep the player's file: it is moved aside before anything can write
    // a fresh save over it.
    if (const auto moved = files::move_aside(path, ".bad")) {
        log_info("the unreadable save was kept as " + *moved);
    } else {
        log_error("cannot move the unreadable save aside: saving is off for this session");
        // Tells the caller that the unreadable file is still in place, where a save would
        // overwrite it.
        blocked = true;
    }
    show_message(world, kCorruptSaveMessage);
    return Value::object();
}

namespace {
std::string seed_text(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return number_text(v.get<double>());
    return "-1";
}
} // namespace

void scrSave(UberCont& uc) {
    if (uc.opt_console == 1) return;
    World& w = uc.world();
    uc.saving = 30;
    for (int c = 0; c <= 2; ++c) save_set_val(w, "cgot", c, 1);
    save_set_val(w, "data", "tot_time", uc.tot_time);
    save_set_val(w, "etc", "protowep", uc.protowep);
    for (int c = 1; c <= kCharacterMax; ++c) {
        // Each table row holds a section and a pointer to the matching array, so a statistic added
        // to the table is saved with no change here.
        for (const auto& s : kStatTable) save_set_val(w, s.section, c, (uc.*s.member)[c]);
        save_set_val(w, "cskingot", c, uc.cskingot[c]);
        save_set_val(w, "cwep", c, uc.cwep[c]);
        save_set_val(w, "cgot", c, uc.cgot[c]);
        // Character 3 and crown 5 go under "crowngot3_5".
        for (int k = 1; k <= kCrownMax; ++k) save_set_val(w, "crowngot" + number_text(c), k, uc.crowngot[c][k]);
    }
    // Written ahead of the checks below, so the seed goes to this file even when the main save is
    // held back.
    if (const auto temp = work_file(w, "temp"))
        file_write_text(*temp, seed_text(save_get_val(w, "etc", "seed", -1)) + "\n");
    if (uc.save_blocked) {
        log_error("the main save is not written: an unreadable save could not be kept aside");
        return;
    }
    const auto save = data_file(w, kMainSaveName);
    if (!save) return;
    const std::string text = value_dump(uc.saveData);
    // A save the next start could not read would be set aside there: keep
    // the one on disk instead.
    if (text.size() > kMaxMainSaveBytes) {
        log_error("the main save is not written: it would hold " + std::to_string(text.size()) +
                  " bytes, more than the " + std::to_string(kMaxMainSaveBytes) + " a start reads; the last save stays");
        return;
    }
    if (!file_write_text(*save, text)) log_error("the main save was not written: the last save stays");
}

} // namespace hvx
