/*
 * Brings the stored state of the game into a ProgressFields at start. scrInit runs the whole
 * sequence: it takes the main save, turns an older layout into flat "section_key" entries, and
 * then fills the caller's fields from the configs file and from save reads that each carry a
 * default. The order matters, because the weapon table must be in place before the per-character
 * arrays use it as a fallback, and forced unlocks are stored before those arrays are read. Values
 * that come from disk are treated as possibly missing or out of range, and several are replaced by
 * defaults rather than stopping the start.
 */
#include "flow/init.h"
#include "coop/coop_globals.h"

#include "core/files_gate.h"
#include "engine/data/files.h"
#include "core/game.h"
#include "core/gpad_bindings.h"
#include "engine/data/ini.h"
#include "core/localisation.h"
#include "core/options.h"
#include "core/save.h"
#include "core/stat_table.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/log.h"
#include "frontend/loadout.h"
#include "frontend/stats.h"
#include "player/races.h"
#include "weapons/weapon_table.h"
#include "render/mus_cont.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {

// Never fails on a wrong type: a boolean counts as 1 or 0, while a text, null or list gives the
// fallback, just as a missing key does.
double num_member(const Value& obj, const char* key, double fallback) {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return fallback;
}

// Both bounds are included. NaN fails the comparisons, and a fraction such as 0.5 fails the floor
// test.
bool whole_in(double v, double lo, double hi) { return v >= lo && v <= hi && v == std::floor(v); }

// Writes one character's record under the keys that read_arrays later asks for by section and
// number. For id 3 these are "cgot_3", "cwep_3" and, for crown 5, "crowngot3_5", so a change to a
// key here needs the same change in the reader.
void convert_character(Value& out, int id, const Value& rec) {
    const std::string c = number_text(id);
    out["cgot_" + c] = num_member(rec, "cgot", 0);
    double gold = num_member(rec, "cgld", 1);
    // The replacement comes before the existence check, so it is 255 that gets tested and not 201.
    // The clamp then leaves 255 alone, turns 0 into 1 and cuts 300 to 255.
    if (gold == 201) gold = 255;
    gold = std::clamp(gold, 1.0, 255.0);
    if (!weapon_exists(gold)) gold = 1; // only real weapons may come out of an old save
    out["cwep_" + c] = gold;
    out["cskingot_" + c] = num_member(rec, "cbgt", 0);
    const double skin = num_member(rec, "startskin", 0);
    out["cskin_" + c] = whole_in(skin, 0, 1) ? skin : 0;
    const double crown = num_member(rec, "startcrown", 1);
    out["ccrown_" + c] = whole_in(crown, 1, kCrownMax) ? crown : 1;
    if (const auto cr = rec.find("crowns"); cr != rec.end() && cr->is_array()) {
        // Crown indices run from 0 to kCrownMax, hence the + 1. Entries beyond that are dropped; a
        // shorter list simply leaves keys out, and read_arrays asks for those with a default of 0.
        const std::size_t n = std::min<std::size_t>(cr->size(), kCrownMax + 1);
        for (std::size_t i = 0; i < n; ++i) {
            const Value& e = (*cr)[i];
            out["crowngot" + c + "_" + number_text(static_cast<double>(i))] = e.is_number() ? e.get<double>() : 0;
        }
    }
    // A statistic that is missing or not a number is still given its key, holding null instead of
    // 0. Booleans are not converted here as they are in num_member.
    for (const auto& s : kStatTable) {
        const auto it = rec.find(s.name);
        out[std::string(s.section) + "_" + c] = it != rec.end() && it->is_number() ? *it : Value(nullptr);
    }
}

} // namespace

// Builds a new map and leaves the old one untouched, so whatever is not copied below does not
// survive the conversion.
Value convert_legacy_save(const Value& old) {
    Value out = Value::object();
    double total_time = 0;
    // The map is const, so this lookup cannot add the key; "stats" has to be there already.
    // scrInit tests for it before calling.
    const Value& stats = old["stats"];
    if (stats.is_object()) {
        for (auto it = stats.begin(); it != stats.end(); ++it) {
            // The total time sits among the character records, so it is picked out first;
            // otherwise it would be logged and skipped as a bad character entry.
            if (it.key() == "tot_time") {
                total_time = it->is_number() ? it->get<double>() : 0;
                continue;
            }
            constexpr std::string_view prefix = "charData_";
            // Only a numbered record passes: "charData_3" gives 3, while "charData_0",
            // "charData_2.5" and a key without the prefix are logged and skipped, and the rest of
            // the save is still converted.
            const auto id = it.key().rfind(prefix, 0) == 0 ? parse_number(it.key().substr(prefix.size())) : std::nullopt;
            if (!id || !whole_in(*id, 1, kCharacterMax) || !it->is_object()) {
                log_warn("older save: skipping stats entry " + it.key());
                continue;
            }
            convert_character(out, static_cast<int>(*id), *it);
        }
    }
    // Each of these is written only if the old save had it, so an absent one falls to the default
    // of whoever reads the key.
    if (const auto d = old.find("data"); d != old.end() && d->is_object()) {
        if (d->contains("hardgot")) out["etc_hard"] = num_member(*d, "hardgot", 0);
        if (d->contains("showtutorial")) out["game_tutorial"] = num_member(*d, "showtutorial", 1);
    }
    out["data_tot_time"] = total_time;
    return out;
}

// Worked example: "255,128,0" gives 255 + 256 * 128 + 0 = 33023. Parts are not limited to 255, so
// a larger red runs over into green.
double parse_colour(const std::string& text) {
    double rgb[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // With no further comma, start ends up one past the text's length; stopping here keeps
        // substr from throwing. "10" therefore sets red to 10 and leaves the other two at 0.
        if (start > text.size()) break;
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        rgb[i] = parse_number(std::string_view(text).substr(start, comma - start)).value_or(0);
        start = comma + 1;
    }
    return rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
}

namespace {

// Reads each switch with its default and then puts the values back into the same IniFile, so one
// pass both loads the settings and completes the file. A missing file is thus created with
// defaults, provided a path was given.
void read_configs(World& world, ProgressFields& self, bool is_controller) {
    Game& g = game(world);
    const auto file = data_file(world, "configs.ini");
    const std::string path = file.value_or("");
    const auto text = file ? file_read_text(path) : std::nullopt;
    // A file that is there but cannot be read is left alone, not replaced by defaults.
    const bool writable = file && (text || !file_exists(path));
    if (file && !writable) log_error("cannot read " + path + ": using the default settings and leaving the file as it is");
    IniFile ini;
    std::string why;
    if (text && !ini.parse(*text, &why)) {
        // Keep the player's file rather than rewriting it from a half-read copy.
        log_error(path + ": " + why + "; kept aside, the readable switches are used");
        // Must happen before the write at the end, which goes to the same path and would otherwise
        // replace the damaged file.
        files::move_aside(path, ".bad");
    }
    self.opt_scaling = ini.get_number("Options", "SubpixelMode", 1);
    // pc_build has to be set before this runs: the default it picks is also written to the file,
    // and later starts read it from there as the player's choice.
    self.opt_keyboard = ini.get_number("Options", "Keyboard", g.load.pc_build ? 1 : 0);
    self.opt_online = ini.get_number("Options", "OnlineFeatures", 1);
    self.opt_achievs = ini.get_number("Options", "Achievements", 1);
    self.opt_console = ini.get_number("Options", "Console", 0);
    self.opt_updates = ini.get_number("Options", "UpdateChecker", 1);
    // Both colours stay as text until the file is written, so the player's own spelling goes back
    // unchanged. "-1" means the built-in colour.
    const std::string health = ini.get_text("Visual", "HealthColor", "-1");
    const std::string cursor = ini.get_text("Visual", "CrosshairColor", "-1");
    self.opt_outlines = ini.get_number("Visual", "Outlines", 1);
    if (is_controller) {
        // Remote addresses are settings; none are written unless the player sets them.
        g.remote.data_base = ini.get_text("Network", "DataBase", "");
        g.remote.download_page = ini.get_text("Network", "DownloadPage", "");
        g.remote.daily_webhook = ini.get_text("Network", "DailyWebhook", "");
        g.remote.weekly_webhook = ini.get_text("Network", "WeeklyWebhook", "");
        g.remote.invite_link = ini.get_text("Network", "InviteLink", "");
        g.remote.paste_base = ini.get_text("Network", "PasteBase", "");
        // Empty: the local network's broadcast address.
        coop_globals(world).announce_address = ini.get_text("Network", "CoopAnnounce", "");
        g.remote.pack_search = ini.get_text("Network", "PackSearch", "");
        g.remote.pack_raw = ini.get_text("Network", "PackRaw", "");
        g.remote.pack_archive = ini.get_text("Network", "PackArchive", "");
        // Cleared first so that a name removed from the file does not linger when the settings are
        // read again.
        g.remote.emoji.clear();
        for (const std::string& name : ini.keys("Emoji")) {
            const std::string id = ini.get_text("Emoji", name);
            if (!id.empty()) g.remote.emoji[ascii_lower(name)] = id;
        }
    }

    ini.set_number("Options", "SubpixelMode", self.opt_scaling);
    ini.set_number("Options", "Keyboard", self.opt_keyboard);
    ini.set_number("Options", "OnlineFeatures", self.opt_online);
    ini.set_number("Options", "Achievements", self.opt_achievs);
    ini.set_number("Options", "Console", self.opt_console);
    ini.set_number("Options", "UpdateChecker", self.opt_updates);
    ini.set_text("Visual", "HealthColor", health);
    ini.set_text("Visual", "CrosshairColor", cursor);
    ini.set_number("Visual", "Outlines", self.opt_outlines);
    if (writable) file_write_text(path, ini.to_text());

    // The default is red 252, green 56, blue 0, which packs to 14588; the crosshair's 16777215 is
    // white.
    self.opt_healthcol = health == "-1" ? 252 + 256 * 56 : parse_colour(health);
    self.opt_cursorcol = cursor == "-1" ? 16777215 : parse_colour(cursor);
}

void read_options(World& w, ProgressFields& s) {
    read_option_fields(w, s, true);
    s.protowep = save_get_num(w, "etc", "protowep", 56);
    if (!weapon_exists(s.protowep)) s.protowep = 56;
    s.hardgot = save_get_num(w, "etc", "hard", 0);
    s.tot_time = save_get_num(w, "data", "tot_time", 0);
}

// Needs race_swep filled beforehand, since it supplies the weapon both when none is saved and when
// the saved one no longer exists.
void read_arrays(World& w, ProgressFields& s) {
    s.cgot.fill(0);
    s.cgot[0] = 1;
    for (int c = 1; c <= kCharacterMax; ++c) {
        s.cgot[c] = save_get_num(w, "cgot", c, 0);
        s.cskin[c] = save_get_index(w, "cskin", c, 0, 0, 1);
        s.cskingot[c] = save_get_num(w, "cskingot", c, 0);
        for (const auto& st : kStatTable) (s.*st.member)[c] = save_get_num(w, st.section, c, 0);
        s.cwep[c] = save_get_num(w, "cwep", c, s.race_swep[c]);
        if (!weapon_exists(s.cwep[c])) s.cwep[c] = s.race_swep[c];
        const std::string crowns = "crowngot" + number_text(c);
        for (int k = 1; k <= kCrownMax; ++k) s.crowngot[c][k] = save_get_num(w, crowns, k, 0);
        // Crowns 0 and 1 are always owned. This has to follow the loop, which starts at 1 and
        // would overwrite the second with the saved value.
        s.crowngot[c][0] = s.crowngot[c][1] = 1;
    }
    s.tot_kill_daily = s.tot_kill_weekly = 0;
    s.tot_time = save_get_num(w, "data", "tot_time", 0);
    s.hardgot = save_get_num(w, "etc", "hard", 0);
    for (int a = 0; a < kAchievementCount; ++a) s.chiev_have[a] = save_get_num(w, "achievement", a, 0);
}

} // namespace

// The controller may be null. The fields are filled all the same, but the save-blocking state, the
// language switch and the remote addresses are then left alone.
void scrInit(World& world, ProgressFields& self, UberCont* controller) {
    // 1. The main save.
    bool blocked = false;
    self.saveData = load_main_save(world, blocked);
    if (controller) controller->save_blocked = blocked;

    // 2. The older desktop save found in its place.
    if (self.saveData.contains(kLegacyMarker) && self.saveData.contains("stats")) {
        // Done ahead of the save reads below, which ask by section and key, a form the older
        // layout does not have.
        self.saveData = convert_legacy_save(self.saveData);
        show_message(world, kLegacyConvertedMessage);
    }

    // 3. Language. A saved choice without a table yet may come with a pack:
    // it is kept here and applied once the packs have loaded.
    self.opt_language = save_get_text(world, "etc", "language", "null");
    if (controller) scrLanguageSet(*controller, self.opt_language, false);

    // 4. The saved gamepad bindings.
    scrDefineGamepadBindings(world);

    // 5. The character and crown tables.
    const auto rows = race_rows();
    // Stops at the shorter of the roster and the table, so a short table leaves the remaining
    // entries as they were.
    for (int c = 0; c <= kCharacterMax && c < static_cast<int>(rows.size()); ++c) self.race_swep[c] = rows[c].race_swep;
    // The per-character loops of statistics and loadouts stop at the ordinary roster.
    self.racemax = scrRaces().racemax;
    self.crownmax = kCrownMax;

    // 6. "configs.ini", rewritten with every key.
    read_configs(world, self, controller != nullptr);

    // 7. The last daily seed, kept in "temp".
    const auto temp_file = work_file(world, "temp");
    // Only the first line is the seed; without a line break the whole text is taken. If the file
    // cannot be read, the seed already in the save stays.
    if (const auto temp = temp_file ? file_read_text(*temp_file) : std::nullopt) {
        save_set_val(world, "etc", "seed", temp->substr(0, temp->find_first_of("\r\n")));
    }

    // 8.-9. Options; characters 1 and 2 always unlocked.
    read_options(world, self);
    // Stored before read_arrays runs, so the unlocks reach cgot through the ordinary read.
    for (int c = 0; c <= 2; ++c) save_set_val(world, "cgot", c, 1);

    // 10. A nickname for those who never chose one.
    const Value name = save_get_val(world, "etc", "name", "unnamed");
    // A stored value that is not text counts as no name. The drawn name goes into the save, so
    // this test no longer matches once it is there.
    if (!name.is_string() || name.get<std::string>() == "unnamed") {
        save_set_val(world, "etc", "name", "Seeker" + scrAddZero(world.rand.irandom(999), 2));
    }

    // 11. Per-character arrays.
    read_arrays(world, self);

    // 12. The loadout tables, then the volumes (through the music
    // controller, when there is one).
    scrLoadLoadout(world, self);
    scrVolume(world);

    // 13. The unlock progress, which may complete the last achievement.
    scrInitStats(world, self);
}

} // namespace hvx
