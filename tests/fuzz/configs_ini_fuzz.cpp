// "configs.ini": whatever the file says, what the game writes back reads the
// same at the next start, and a text the game stores survives the trip.
#include "engine/data/ini.h"
#include "fuzz/fuzz_target.h"

#include <string>

using namespace hvx;

namespace {
void check_lines_fit(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        HVX_FUZZ_CHECK(end - start <= IniFile::kMaxLine);
        start = end + 1;
    }
}
} // namespace

HVX_FUZZ_TARGET(configs_ini) {
    const std::string_view input = fuzz::as_text(data, size);

    // The file as read (a malformed one still gives its readable lines).
    IniFile ini;
    ini.parse(input);
    const std::string first = ini.to_text();
    check_lines_fit(first);
    IniFile back;
    HVX_FUZZ_CHECK(back.parse(first));
    HVX_FUZZ_CHECK(back.to_text() == first);

    // The input as a text the game sets: what it holds is what comes back.
    IniFile set;
    set.set_text("Visual", "HealthColor", input);
    set.set_number("Options", "Keyboard", static_cast<double>(size) / 3);
    const std::string held = set.get_text("Visual", "HealthColor");
    const std::string written = set.to_text();
    check_lines_fit(written);
    IniFile reread;
    HVX_FUZZ_CHECK(reread.parse(written));
    HVX_FUZZ_CHECK(reread.get_text("Visual", "HealthColor") == held);
    HVX_FUZZ_CHECK(reread.get_number("Options", "Keyboard", -1) == static_cast<double>(size) / 3);
    return 0;
}
