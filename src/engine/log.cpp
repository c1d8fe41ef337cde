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

void log_line(LogLevel level, std::string_view text) {
    auto& s = state();
    std::map<int, LogSink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.to_stderr) {
            const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
            std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
        }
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
