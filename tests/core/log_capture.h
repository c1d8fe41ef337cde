#pragma once
// Collects what is logged while it lives, and keeps it off stderr.
#include "engine/log.h"

#include <string>
#include <vector>

namespace hvx::test {

class LogCapture {
public:
    LogCapture() {
        set_log_to_stderr(false);
        token_ = add_log_sink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
            else if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    ~LogCapture() {
        remove_log_sink(token_);
        set_log_to_stderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors, warnings;

private:
    int token_ = 0;
};

} // namespace hvx::test
