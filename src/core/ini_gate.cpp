/*
 * Turns ini text into ordered sections of key and value pairs and back into text. The parser and
 * the public setters both store through the private set(), which finds or creates the section and
 * then the entry, so section names and keys stay unique and keep the place where they first
 * appeared. Lookups are linear searches that compare names exactly, case included. Comment and
 * blank lines are not stored, so a parse followed by a write drops them.
 */
#include "core/ini_gate.h"

#include "core/utils.h"

#include <cstdlib>

namespace hvx {

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
} // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    Section* cur = nullptr;
    std::size_t pos = 0;
    // The bound keeps substr from throwing: when no newline is left, pos becomes size + 1 and the
    // loop ends, so a last line without a newline is still read.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos) continue;
            // section() may grow the vector and move its elements, so cur is taken afresh at each
            // header; the set() below finds this section already there and adds none.
            cur = &ini.section(trim(line.substr(1, close - 1)));
            continue;
        }
        const auto eq = line.find('=');
        // Entries before the first header are dropped. The split is at the first equals sign, so
        // a=b=c gives key a and value b=c.
        if (!cur || eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        bool quoted = false;
        // The size test keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
            quoted = true;
        }
        if (key.empty()) continue;
        ini.set(cur->name, key, std::string(value), quoted);
    }
    return ini;
}

std::string IniFile::write() const {
    std::string out;
    for (const auto& s : sections_) {
        if (!out.empty()) out += "\n";
        out += "[" + s.name + "]\n";
        for (const auto& e : s.entries) out += e.key + "=" + (e.quoted ? "\"" + e.value + "\"" : e.value) + "\n";
    }
    return out;
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    for (const auto& s : sections_)
        if (s.name == section)
            for (const auto& e : s.entries)
                if (e.key == key) return e.value;
    return std::nullopt;
}

double IniFile::get_number(std::string_view section, std::string_view key, double fallback) const {
    const auto v = get(section, key);
    if (!v) return fallback;
    const auto n = parse_number(*v);
    return n ? *n : fallback;
}

std::string IniFile::get_text(std::string_view section, std::string_view key, std::string_view fallback) const {
    const auto v = get(section, key);
    return v ? *v : std::string(fallback);
}

void IniFile::set_number(std::string_view section, std::string_view key, double value) {
    set(section, key, number_text(value), false);
}

void IniFile::set_text(std::string_view section, std::string_view key, std::string_view value) {
    set(section, key, std::string(value), true);
}

IniFile::Section& IniFile::section(std::string_view name) {
    for (auto& s : sections_)
        if (s.name == name) return s;
    sections_.push_back({std::string(name), {}});
    return sections_.back();
}

void IniFile::set(std::string_view sec, std::string_view key, std::string value, bool quoted) {
    Section& s = section(sec);
    // A repeated key keeps its position and takes the later value and quoting.
    for (auto& e : s.entries)
        if (e.key == key) {
            e.value = std::move(value);
            e.quoted = quoted;
            return;
        }
    s.entries.push_back({std::string(key), std::move(value), quoted});
}

} // namespace hvx
