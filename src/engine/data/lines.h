#pragma once
// The line-based text formats (the sprite and sound manifests, fonts): one
// reader counts the lines for messages, drops a trailing '\r', skips '#'
// comments and blank lines, and splits the rest into fields at blanks.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hvx {

class LineReader {
public:
    // origin names the text in messages (usually its path); text must outlive the reader.
    LineReader(std::string_view text, std::string_view origin) : rest_(text), origin_(origin) {}

    // Moves to the next line with something on it; false at the end.
    bool next();
    // The current line, without its comment.
    std::string_view text() const { return line_; }
    const std::vector<std::string_view>& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }
    std::string_view operator[](std::size_t i) const { return i < fields_.size() ? fields_[i] : std::string_view(); }
    int number() const { return number_; }
    // "origin:line", to start every message about the current line.
    std::string where() const { return std::string(origin_) + ":" + std::to_string(number_); }

    // For formats whose later lines hold '#' as data: with comments off a
    // line keeps its '#'s and only empty lines are skipped.
    void set_comments(bool on) { comments_ = on; }

private:
    std::string_view rest_, origin_, line_;
    std::vector<std::string_view> fields_;
    int number_ = 0;
    bool comments_ = true;
};

// A whole field as a number: nothing before or after it.
template <class Int> bool parse_whole(std::string_view s, Int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// The same for a finite decimal number.
inline bool parse_number(std::string_view s, double& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

} // namespace hvx
