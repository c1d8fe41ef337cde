#include "core/device_gate.h"

#include "core/files_gate.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <random>

namespace hvx {

namespace {
bool valid_id(const std::string& s) {
    if (s.size() < 16 || s.size() > 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
} // namespace

std::string device_local_id(const std::string& data_dir) {
    const std::string path = files::join(data_dir, "device_id");
    if (auto text = files::read_text(path)) {
        std::string id = text->substr(0, text->find_first_of("\r\n"));
        if (valid_id(id)) return id;
    }
    // Raw bits of the system's entropy source; no distribution involved.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < 32) {
        std::uint32_t bits = rd();
        for (int i = 0; i < 8; ++i, bits >>= 4) id += kHex[bits & 15];
    }
    files::write_atomic(path, id + "\n");
    return id;
}

std::string system_language_code() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en";
        std::string code;
        for (char c : s) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (code.size() >= 2 && code.size() <= 3) return code;
    }
    return "en";
}

Date today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

} // namespace hvx
