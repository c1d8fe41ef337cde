/*
 * Turns each message into one escaped text, prints it to stderr if that is on, then hands it to
 * the registered sinks. One mutex guards the sinks, the token counter and the stderr switch.
 * Tokens count up and are not reused, so an old one cannot remove a newer sink.
 */
#include "engine/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace hvx {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, LogSink> sinks;
    int next = 1;
    bool to_stderr = true;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

std::string log_escape(std::string_view text, bool keep_line_breaks) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool kept = keep_line_breaks && (c == '\n' || c == '\t');
        if ((c < 0x20 || c == 0x7f) && !kept) {
            out += "\\x";
            // High nibble first, so byte 0x1b becomes \x1b. Bytes from 0x80 up pass unchanged,
            // which keeps UTF-8 text whole.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void log_line(LogLevel level, std::string_view raw) {
    // Lines quote text from outside (files, answers, datagrams): no control
    // byte of it may reach a terminal or the console as such.
    const std::string escaped = log_escape(raw, true);
    const std::string_view text = escaped;
    auto& s = state();
    std::map<int, LogSink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.to_stderr) {
            const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
            std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
        }
        // The sinks are copied under the lock and called after it is released, so a sink may
        // itself log or add and remove sinks without deadlocking.
        sinks = s.sinks;
    }
    for (auto& [token, sink] : sinks) sink(level, text);
}

int add_log_sink(LogSink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int token = s.next++;
    s.sinks.emplace(token, std::move(sink));
    return token;
}

void remove_log_sink(int token) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(token);
}

void set_log_to_stderr(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.to_stderr = on;
}

} // namespace hvx
