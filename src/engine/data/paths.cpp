/*
 * Picks the data folder from the options and the environment, and decides whether a path built
 * from a name stays inside a folder. safe_join asks twice: relative_path_is_safe looks only at the
 * text of the name, then path_is_inside resolves both paths against the disk, where a link can
 * lead elsewhere than the text says. The answer describes the disk at the time of the call.
 */
#include "engine/data/paths.h"

#include "engine/data/files.h"
#include "engine/log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hvx {

std::string resolve_data_dir(const LaunchOptions& opts) {
    if (!opts.data_dir.empty()) return opts.data_dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/halvorax";
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] == '/' ? home : "";
    // A missing or relative HOME falls back to the user database; without that too, the result is
    // a folder relative to the working directory.
    if (h.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    if (h.empty()) return "halvorax-data";
    return h + "/.local/share/halvorax";
}

DataFolders::DataFolders(std::string root_dir) : root(std::move(root_dir)) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
}

bool DataFolders::ensure() const {
    if (dir_create(root)) return true;
    log_error("cannot create the data folder " + root);
    return false;
}

bool relative_path_is_safe(std::string_view rel) {
    if (rel.empty() || rel.front() == '/' || rel.front() == '\\') return false;
    for (unsigned char c : rel)
        if (c < 0x20 || c == 0x7f) return false;
    // "C:" style prefixes mean absolute on the systems that make such archives.
    if (rel.size() >= 2 && rel[1] == ':') return false;
    std::size_t start = 0;
    while (start <= rel.size()) {
        // Whole components are compared: "a\..\b" is cut into "a", ".." and "b" and refused, while
        // "a..b" is one plain name and passes.
        std::size_t end = rel.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = rel.size();
        if (rel.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

namespace {
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
    // An empty path means resolving failed, and path_is_inside then answers false.
    if (ec) return {};
    // "a/b/" and "a/b" are the same folder.
    if (!r.has_filename() && r.has_relative_path()) r = r.parent_path();
    return r;
}
} // namespace

bool path_is_inside(const std::string& folder, const std::string& path) {
    const fs::path base = resolved(folder);
    const fs::path full = resolved(path);
    if (base.empty() || full.empty()) return false;
    auto b = base.begin(), f = full.begin();
    // Going component by component keeps "/data/pack2" from counting as inside "/data/pack", which
    // a plain prefix test would accept.
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return false;
    // A name such as "." resolves to the folder itself and gets false here.
    return f != full.end();
}

std::optional<std::string> safe_join(const std::string& base, std::string_view rel) {
    if (!relative_path_is_safe(rel)) return std::nullopt;
    std::string joined = base;
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += rel;
    while (joined.size() > base.size() + 1 && joined.back() == '/') joined.pop_back();
    if (!path_is_inside(base, joined)) return std::nullopt;
    return joined;
}

} // namespace hvx
