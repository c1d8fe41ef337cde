#pragma once
// The log ring the console shows and the pack loader reports from, and the
// error report shown to the player. Every line also goes to the debug
// output (the process log).
#include "engine/gmath.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "engine/world.h"

#include <concepts>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hvx {

// Line colours, blue in the top byte.
namespace log_colour {
inline constexpr double white = 16777215;   // plain lines
inline constexpr double command = 16777214; // the echo of a recognised console command
inline constexpr double grey = 8421504;     // unrecognised commands, hints
inline constexpr double yellow = 65535;     // warnings
inline constexpr double red = 255;          // errors
} // namespace log_colour

// `global.log_output` and `global.log_color`: parallel, oldest first.
class ConsoleLog {
public:
    static constexpr std::size_t kLines = 19;

    void append(std::string text, double colour);
    void clear();
    std::size_t size() const { return log_output.size(); }
    bool empty() const { return log_output.empty(); }
    const std::deque<std::string>& lines() const { return log_output; }
    const std::deque<double>& colours() const { return log_color; }

private:
    std::deque<std::string> log_output;
    std::deque<double> log_color;
};

// A value as `print` writes it: numbers by the game's number rule.
inline std::string print_text(std::string_view s) { return std::string(s); }
inline std::string print_text(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string print_text(const std::string& s) { return s; }
inline std::string print_text(bool b) { return b ? "1" : "0"; }
template <class T>
    requires std::integral<T> || std::floating_point<T>
std::string print_text(T v) {
    return number_text(static_cast<double>(v));
}
std::string print_text(const Value& v);

// Writes the joined text to the debug output and, while an UberCont
// exists, into the ring in white.
std::string print_line(World& world, const std::string& text);

// The values as text joined by single blanks; see print_line.
template <class... T> std::string print(World& world, const T&... values) {
    std::string text;
    bool first = true;
    ((text += (first ? "" : " ") + print_text(values), first = false), ...);
    return print_line(world, text);
}

// Into the ring in the colour given, whether or not an UberCont exists,
// and to the debug output.
void printc(World& world, const std::string& text, double colour);

// Shows "Exception handled:" and the text as a message, writes it to the
// debug output and presses the local player's pause; once per calling
// instance unless forced. Never goes into the ring.
void print_error(Instance& caller, const std::string& text, bool force = false);

} // namespace hvx
