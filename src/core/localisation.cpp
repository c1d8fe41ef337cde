/*
 * Loads language tables, picks the current one and looks up texts in it. Both loaders fill
 * AllLocales, keyed by the file name without its extension; scrLanguageSet then records the chosen
 * code and the locale_missing flag in Game, and loc reads both at each lookup. A table has to be
 * loaded before its language is set, or the choice falls back.
 */
#include "core/localisation.h"

#include "core/files_gate.h"
#include "engine/data/files.h"
#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/log.h"
#include "core/print.h"

namespace hvx {

namespace {
constexpr std::string_view kExt = ".loc";

bool is_loc_file(const std::string& name) {
    // Strictly longer, so a file named just .loc, which would give an empty code, is refused.
    return name.size() > kExt.size() && name.compare(name.size() - kExt.size(), kExt.size(), kExt) == 0;
}

std::string code_of(const std::string& file_name) {
    std::string code = file_name;
    code.erase(code.find(kExt), kExt.size());
    return code;
}

std::optional<Value> read_table(const std::string& path) {
    const auto text = file_read_text(path, kMaxLocBytes);
    if (!text) {
        log_error("cannot read " + path);
        return std::nullopt;
    }
    auto v = parse_loc_table(*text);
    if (!v) log_error("skipping language file " + path + ": not a JSON object");
    return v;
}
} // namespace

std::optional<Value> parse_loc_table(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    // A raw line break inside a JSON string is not valid, so breaks are removed first: a text
    // split as Hel and lo over two lines reads Hello.
    for (char c : text)
        if (c != '\n' && c != '\r') joined += c;
    auto v = value_parse(joined);
    if (!v || !v->is_object()) return std::nullopt;
    return v;
}

void scrLoadLocalizations(UberCont& uc) {
    const std::string dir = game(uc).platform.locale_dir;
    for (const auto& name : dir_list(dir)) {
        if (!is_loc_file(name)) continue;
        // Replaces the whole table held for the code, unlike the merge in load_custom_locales.
        if (auto t = read_table(files::join(dir, name))) uc.AllLocales[code_of(name)] = std::move(*t);
    }
}

int load_custom_locales(UberCont& uc, const std::string& folder) {
    int failed = 0;
    for (const auto& name : dir_list(folder, "*", ListKind::Files)) {
        // Pack files come from any system: the extension in any case.
        if (name.size() <= kExt.size()) continue;
        std::string ext = name.substr(name.size() - kExt.size());
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ext != kExt) continue;
        const std::string path = files::join(folder, name);
        const auto text = file_read_text(path, kMaxLocBytes);
        auto t = text ? parse_loc_table(*text) : std::nullopt;
        if (!t) {
            printc(uc.world(), "[!!!] Failed to load localization \"" + path + "\" " +
                                   (text ? "the text is not a JSON object" : "the file cannot be read"),
                   log_colour::red);
            failed = 1;
            continue;
        }
        // The code keeps the file name's case although the extension matches in any case, so
        // FR.LOC fills FR, not fr. Keys already in the table are overwritten and the rest stay.
        Value& table = uc.AllLocales[name.substr(0, name.size() - kExt.size())];
        if (!table.is_object()) table = Value::object();
        for (auto it = t->begin(); it != t->end(); ++it) table[it.key()] = it.value();
    }
    return failed;
}

void scrLanguageSet(UberCont& uc, const Value& code, bool store_fallback) {
    Game& g = game(uc);
    // The contains test comes first so that the subscript does not add an entry for an unknown
    // code.
    auto has = [&](const std::string& c) { return uc.AllLocales.contains(c) && uc.AllLocales[c].is_object(); };
    std::string c = code.is_string() ? code.get<std::string>() : "null";
    if (c == "null" || !has(c)) {
        c = has(g.platform.system_language) ? g.platform.system_language : "en";
        if (store_fallback) {
            save_set_val(uc.world(), "etc", "language", c);
            uc.opt_language = c;
        }
    }
    // Even en may have no table. The old locale_code then stays, and the flag makes loc return the
    // keys.
    if (!has(c)) {
        print_error(uc, "Failed to set language " + c, true);
        g.locale_missing = true;
        return;
    }
    g.locale_code = c;
    g.locale_missing = false;
}

std::string loc(World& world, std::string_view key) {
    const Game& g = game(world);
    const UberCont* uc = uber(world);
    if (!uc || g.locale_missing) return std::string(key);
    const auto t = uc->AllLocales.find(g.locale_code);
    if (t == uc->AllLocales.end() || !t->is_object()) return std::string(key);
    const auto e = t->find(std::string(key));
    if (e == t->end() || !e->is_string()) return std::string(key);
    return e->get<std::string>();
}

std::string loc_sfmt(World& world, std::string_view key, std::initializer_list<std::string> values) {
    std::string text = loc(world, key);
    // "% of %" with 3 and 10 becomes "3 of 10". Each search starts again at the beginning; surplus
    // values are ignored and surplus signs stay in the text.
    for (const auto& v : values) {
        const auto p = text.find('%');
        if (p == std::string::npos) break;
        text.replace(p, 1, v);
    }
    return text;
}

} // namespace hvx
