/*
 * Steps through a text line by line, keeping the current line and its fields as views into the
 * caller's text, so nothing is copied.
 */
#include "engine/data/lines.h"

namespace hvx {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

bool LineReader::next() {
    while (!rest_.empty()) {
        const std::size_t end = rest_.find('\n');
        line_ = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        ++number_;
        if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        if (comments_) line_ = line_.substr(0, line_.find('#'));
        fields_.clear();
        for (std::size_t i = 0; i < line_.size();) {
            while (i < line_.size() && blank(line_[i])) ++i;
            std::size_t j = i;
            while (j < line_.size() && !blank(line_[j])) ++j;
            if (j > i) fields_.push_back(line_.substr(i, j - i));
            i = j;
        }
        // With comments off, a line holding only blanks is still returned, with zero fields.
        if (comments_ ? !fields_.empty() : !line_.empty()) return true;
    }
    line_ = {};
    fields_.clear();
    return false;
}

} // namespace hvx
