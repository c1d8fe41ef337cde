/*
 * Small helpers for numbers, text, angles and instances. Number parsing is strict, and scrReal
 * builds on it to give 0 where no number can be had. The text helpers come in two sorts: some
 * change case byte by byte, others step through whole UTF-8 characters. The helpers that need
 * chance draw from the world's generator, so calling them moves its sequence on.
 */
#include "core/utils.h"

#include "core/game.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hvx {

std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus, so it is dropped here: " +5 " gives 5, while
    // "5x" gives nothing.
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Null, lists, objects and texts that are no number all give 0.
double scrReal(const Value& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) return parse_number(v.get_ref<const std::string&>()).value_or(0);
    return 0;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Pads to w + 1 characters with at most two zeros: 5 becomes "05" for w = 1 and "005" for w = 2.
// Negative numbers count as 0.
std::string scrAddZero(double n, int w) {
    std::string s = number_text(n < 0 ? 0 : n);
    for (int i = 0; i < 2 && static_cast<int>(s.size()) <= w; ++i) s = "0" + s;
    return s;
}

double random_spread(World& world, double n) { return world.rand.random_range(-n, n); }

double sprite_named(const World& world, std::string_view name) {
    return world.sprites ? static_cast<double>(world.sprites->find(name)) : -1.0;
}

// Turns the short way round. From 350 to 10 at t = 0.5, `d` is -20, so the result is 360, wrapped
// to 0. The final wrap corrects one turn, so `a` should already lie within 0 to 360.
double angle_lerp(double a, double b, double t) {
    double d = std::fmod(a - b + 180.0, 360.0);
    if (d < 0) d += 360.0;
    d -= 180.0;
    double r = a - d * t;
    if (r < 0) r += 360.0;
    else if (r >= 360.0) r -= 360.0;
    return r;
}

std::string string_lower_camel(std::string_view text) {
    std::string out(text);
    // Starts true so the first letter is raised; a space or dot raises the next: "HELLO big.world"
    // becomes "Hello Big.World".
    bool up = true;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(up ? std::toupper(u) : std::tolower(u));
        up = c == ' ' || c == '.';
    }
    return out;
}

namespace {
// Bytes of the UTF-8 character that starts at `i` (1 for a stray byte).
std::size_t utf8_length(std::string_view text, std::size_t i) {
    // The lead byte gives the length. A character cut off by the end of the text counts as 1 byte,
    // so callers still advance and stay in bounds. `i` must be inside the text.
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return i + n <= text.size() ? n : 1;
}

bool same_character(std::string_view a, std::string_view b) {
    // Single bytes match without regard to case; longer characters must be identical.
    if (a.size() == 1 && b.size() == 1)
        return std::tolower(static_cast<unsigned char>(a[0])) == std::tolower(static_cast<unsigned char>(b[0]));
    return a == b;
}
} // namespace

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string utf8_prefix(std::string_view text, std::size_t n) {
    std::size_t at = 0;
    for (; at < text.size() && n > 0; --n) at += utf8_length(text, at);
    return std::string(text.substr(0, at));
}

// The result lives in the game object and the next call overwrites it, so copy what must last.
// `text` must not point into that list, which is cleared before the text is read.
const std::vector<std::string>& string_split_list(World& world, std::string_view text, std::string_view sep) {
    auto& parts = game(world).string_split_list;
    parts.clear();
    // Characters, not bytes: Cyrillic texts split as they read.
    const bool one_character = !sep.empty() && utf8_length(sep, 0) == sep.size();
    std::string cur;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view c = text.substr(i, utf8_length(text, i));
        i += c.size();
        if (sep.empty() || (one_character && same_character(c, sep))) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last part is added even when empty: "a,,b" split at "," gives "a", "" and "b", and an
    // empty text gives one empty part. A separator of several characters matches nothing.
    parts.push_back(cur);
    return parts;
}

std::string generate_uid(World& world, int length) {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out;
    // The bound 35 is included, which covers the 36 characters and stops short of the closing
    // null.
    for (int i = 0; i < length; ++i) out += kChars[static_cast<int>(world.rand.irandom(35))];
    return out;
}

Instance* instance_random(World& world, const TypeInfo& type) {
    const int n = world.count(type);
    // Leaves before the draw, since n - 1 would be -1 with no instances.
    if (n <= 0) return nullptr;
    return world.nth(type, static_cast<int>(world.rand.irandom(n - 1)));
}

void motion_addm(Instance& self, double dir, double s, double cap) {
    // An instance already at speed `s` or more gets no push and is not capped either. With speed
    // 3, s = 4 and cap 5, a push in the same direction makes 7, cut to 5.
    if (self.speed >= s) return;
    self.motion_add(dir, s);
    if (self.speed > cap) self.speed = cap;
}

} // namespace hvx
