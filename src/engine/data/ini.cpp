/*
 * Keeps an INI file in memory as ordered sections of ordered entries and writes it back as text.
 * Reading checks line lengths first, then lets inih call on_value for each value. Both on_value
 * and the setters pass their entry through fit before slot stores it, so to_text can rely on
 * entries that already suit a line. Lookups go through find, which ignores ASCII case, and numbers
 * are held as text and parsed when asked for.
 */
#include "engine/data/ini.h"

#include "engine/data/files.h"
#include "engine/log.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ini.h>

namespace hvx {
namespace {
// Folds only A to Z, whatever the locale; the bytes of accented letters must match exactly.
bool same_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The whole text has to be a number: "12px" is refused, as is "1e999", which overflows to
// infinity.
std::optional<double> parse_number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Shortest text that reads back as the same double; whole numbers without a
// fraction.
std::string exact_number_text(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[40];
    // Below this bound each whole double is exact as a long long; larger ones take the %g route,
    // which may give an exponent.
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        return buf;
    }
    // 0.1 already reads back at 15 digits, 1/3 needs 16, and 17 are enough for any double.
    for (int prec = 15; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}
} // namespace

// The 3 is for '=' and two quotes.
bool IniFile::quoted_fits(const Entry& e) { return e.key.size() + 3 + e.value.size() <= kMaxLine; }

// A text the reader gives back as it is without quotes, on a line that holds it.
bool IniFile::bare_fits(const Entry& e) {
    const std::string& v = e.value;
    if (e.key.size() + 1 + v.size() > kMaxLine || v.empty()) return false;
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // The reader trims outer blanks and on_value strips one pair of quotes, so a bare text with
    // either would come back changed.
    if (blank(v.front()) || blank(v.back())) return false;
    return !(v.size() >= 2 && v.front() == '"' && v.back() == '"');
}

// Changes the entry in place: a number keeps its spelling if that fits, then tries its shortest
// form, and as a last resort is handled as text.
bool IniFile::fit(Entry& e) {
    // A continued line comes under the reader's copy of the key, cut to its
    // buffer, which may end in blanks the next reading drops.
    while (!e.key.empty() && std::isspace(static_cast<unsigned char>(e.key.back()))) e.key.pop_back();
    // Not even `key=""` fits: a key the game never writes, which no line could hold again.
    if (e.key.size() + 3 > kMaxLine) return false;
    if (e.number) {
        if (e.key.size() + 1 + e.value.size() <= kMaxLine) return true;
        // The dereference relies on number being set only for text that parse_number accepts,
        // which on_value tests and set_number gets from exact_number_text.
        e.value = exact_number_text(*parse_number(e.value));
        if (e.key.size() + 1 + e.value.size() <= kMaxLine) return true;
        e.number = false;
    }
    // inih ends a line at a NUL and a value at a blank followed by ';' (a
    // comment), quotes or not.
    for (char& c : e.value)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    // Runs after line breaks have become blanks, since those may stand before a ';' too. In "a
    // ;b" i falls from 3 to 1 as the blanks go, leaving "a;b", and the search resumes behind the
    // ';'.
    for (std::size_t i = e.value.find(';'); i != std::string::npos; i = e.value.find(';', i + 1))
        while (i > 0 && std::isspace(static_cast<unsigned char>(e.value[i - 1]))) e.value.erase(--i, 1);
    // Bare saves two characters: a key of 1 leaves room for 186 in quotes and 188 without.
    if (quoted_fits(e) || bare_fits(e)) return true;
    // Cannot wrap below zero, because longer keys were refused above.
    const std::size_t room = kMaxLine - e.key.size() - 3;
    if (e.value.size() > room) {
        log_warn("ini: the text of " + e.key + " is too long for one line and was cut");
        // Steps back over UTF-8 continuation bytes (10xxxxxx). If a two-byte letter fills bytes
        // 185 and 186 and room is 186, the cut moves to 185 and the letter is dropped whole.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(e.value[cut]) & 0xC0) == 0x80) --cut;
        e.value.resize(cut);
    }
    return true;
}

int IniFile::on_value(void* user, const char* section, const char* name, const char* value) {
    auto* self = static_cast<IniFile*>(user);
    Entry e{name ? name : "", value ? value : "", false};
    // Quotes mark a text, so "12" in quotes is not flagged as a number and keeps its quotes when
    // written. A lone quote is left as it is.
    const bool quoted = e.value.size() >= 2 && e.value.front() == '"' && e.value.back() == '"';
    if (quoted) e.value = e.value.substr(1, e.value.size() - 2);
    e.number = !quoted && parse_number(e.value).has_value();
    // Held as it will be written, so that the next start reads the same: a
    // continued line may hold " ;", and a value may be too long to quote.
    if (!fit(e)) {
        log_warn("ini: the key " + e.key.substr(0, 40) + "... is too long to be written back and was dropped");
        // Nonzero tells inih to carry on; 0 would report this line as an error.
        return 1;
    }
    // A repeated key lands in the same slot, so the last value wins at the first one's place.
    Entry& slot = self->slot(section, e.key);
    slot.value = std::move(e.value);
    slot.number = e.number;
    return 1;
}

bool IniFile::parse(std::string_view text, std::string* error) {
    sections_.clear();
    std::size_t line_no = 1, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t len = end - start;
        // The '\r' of a Windows line ending does not count towards the limit.
        if (len > 0 && text[start + len - 1] == '\r') --len;
        if (len > kMaxLine) {
            if (error) *error = "line " + std::to_string(line_no) + " is too long";
            return false;
        }
        start = end + 1;
        ++line_no;
    }
    // inih needs a terminating NUL, which a string_view does not promise.
    const std::string s(text);
    const int rc = ini_parse_string(s.c_str(), &IniFile::on_value, this);
    if (rc != 0) {
        const std::string why = rc > 0 ? "malformed line " + std::to_string(rc) : "cannot parse";
        if (error) *error = why;
        return false;
    }
    return true;
}

bool IniFile::load(const std::string& path) {
    sections_.clear();
    // Settings files are capped at 1 MiB, well under the general read limit.
    auto text = file_read_text(path, std::size_t(1) << 20);
    if (!text) return false;
    std::string why;
    if (!parse(*text, &why)) {
        log_error(path + ": " + why);
        return false;
    }
    return true;
}

std::string IniFile::to_text() const {
    std::string out;
    for (const Section& s : sections_) {
        if (!out.empty()) out += '\n';
        out += "[" + s.name + "]\n";
        for (const Entry& e : s.entries)
            out += e.key + "=" + (e.number || !quoted_fits(e) ? e.value : "\"" + e.value + "\"") + "\n";
    }
    return out;
}

bool IniFile::save(const std::string& path) const { return file_write_text(path, to_text()); }

// The pointer leads into the vectors of sections_ and is good only until entries are next added or
// removed.
IniFile::Entry* IniFile::find(std::string_view section, std::string_view key) {
    for (Section& s : sections_)
        if (same_ascii(s.name, section))
            for (Entry& e : s.entries)
                if (same_ascii(e.key, key)) return &e;
    return nullptr;
}

const IniFile::Entry* IniFile::find(std::string_view section, std::string_view key) const {
    // Casting const away is sound here, as the other overload changes nothing.
    return const_cast<IniFile*>(this)->find(section, key);
}

// Finds or creates. An existing entry keeps the spelling of its key, and a new one goes to the end
// of its section, which is added if absent.
IniFile::Entry& IniFile::slot(std::string_view section, std::string_view key) {
    if (Entry* e = find(section, key)) return *e;
    Section* sec = nullptr;
    for (Section& s : sections_)
        if (same_ascii(s.name, section)) sec = &s;
    if (!sec) sec = &sections_.emplace_back(Section{std::string(section), {}});
    return sec->entries.emplace_back(Entry{std::string(key), "", false});
}

bool IniFile::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

std::string IniFile::get_text(std::string_view section, std::string_view key, std::string_view fallback) const {
    const Entry* e = find(section, key);
    return e ? e->value : std::string(fallback);
}

double IniFile::get_number(std::string_view section, std::string_view key, double fallback) const {
    const Entry* e = find(section, key);
    if (!e) return fallback;
    // Works on texts as well, so a quoted "12" still gives 12.
    return parse_number(e->value).value_or(fallback);
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    for (const Section& s : sections_)
        if (same_ascii(s.name, section))
            for (const Entry& e : s.entries) out.push_back(e.key);
    return out;
}

void IniFile::set_text(std::string_view section, std::string_view key, std::string_view value) {
    Entry e{std::string(key), std::string(value), false};
    // Fitted on a copy first, so a refused key leaves the stored entry untouched.
    if (!fit(e)) {
        log_error("ini: the key " + e.key.substr(0, 40) + "... is too long for one line");
        return;
    }
    Entry& slot = this->slot(section, key);
    slot.value = std::move(e.value);
    slot.number = false;
}

void IniFile::set_number(std::string_view section, std::string_view key, double value) {
    Entry e{std::string(key), exact_number_text(value), true};
    if (!fit(e)) {
        log_error("ini: the key " + e.key.substr(0, 40) + "... is too long for one line");
        return;
    }
    Entry& slot = this->slot(section, key);
    slot.value = std::move(e.value);
    // Taken from e, since fit may have turned the number into text.
    slot.number = e.number;
}

// The section itself stays, even when emptied, and to_text still writes its header.
void IniFile::remove(std::string_view section, std::string_view key) {
    for (Section& s : sections_)
        if (same_ascii(s.name, section))
            std::erase_if(s.entries, [&](const Entry& e) { return same_ascii(e.key, key); });
}

} // namespace hvx
