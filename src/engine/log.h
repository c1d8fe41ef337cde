#pragma once
// The process log. Everything goes to stderr; a sink (the game's console)
// may listen as well.
#include <functional>
#include <string>
#include <string_view>

namespace hvx {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Control bytes are written as \xNN, line breaks and tabs kept.
void log_line(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) { log_line(LogLevel::Info, text); }
inline void log_warn(std::string_view text) { log_line(LogLevel::Warning, text); }
inline void log_error(std::string_view text) { log_line(LogLevel::Error, text); }

// The text with every control byte written as \xNN (line breaks and tabs
// too, unless kept): for quoting text from outside on one line.
std::string log_escape(std::string_view text, bool keep_line_breaks = false);

// Returns a token to pass to remove_log_sink.
int add_log_sink(LogSink sink);
void remove_log_sink(int token);
// Tests and headless runs may silence stderr; sinks still hear everything.
void set_log_to_stderr(bool on);

} // namespace hvx
