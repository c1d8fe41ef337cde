#include "core/files_gate.h"

#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hvx::files {

std::optional<std::string> read_text(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool is_directory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool write_atomic(const std::string& path, const std::string& content) {
    const fs::path target(path);
    const fs::path tmp = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(::getpid()));
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) {
            log_error("cannot write " + tmp.string());
            return false;
        }
        const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size() && std::fflush(f) == 0 &&
                        ::fsync(::fileno(f)) == 0;
        if (std::fclose(f) != 0 || !ok) {
            log_error("cannot write " + tmp.string());
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        log_error("cannot replace " + path + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> move_aside(const std::string& path, const std::string& suffix) {
    std::string to = path + suffix;
    for (int n = 2; exists(to); ++n) {
        if (n > 9999) return std::nullopt;
        to = path + suffix + "." + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, to, ec);
    if (ec) {
        log_error("cannot move " + path + " aside: " + ec.message());
        return std::nullopt;
    }
    return to;
}

bool rename_replace(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool remove_file(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

bool make_dirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::vector<std::string> list(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

namespace {
// Removes a folder's contents without following links; the links go, their
// targets stay.
void remove_contents(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    for (const auto& p : entries) {
        const auto st = fs::symlink_status(p, ec);
        if (!ec && st.type() == fs::file_type::directory) remove_contents(p);
        fs::remove(p, ec);
    }
}
} // namespace

bool remove_tree_inside(const std::string& root, const std::string& relative) {
    const fs::path rel = fs::path(relative).lexically_normal();
    if (root.empty() || rel.empty() || rel.is_absolute() || *rel.begin() == "..") {
        log_error("refusing to delete " + relative + " outside the data folder");
        return false;
    }
    std::error_code ec;
    const fs::path target = fs::path(root) / rel;
    // Every folder on the way must be a real folder, not a link out.
    fs::path walk = root;
    for (const auto& part : rel.parent_path()) {
        walk /= part;
        if (fs::symlink_status(walk, ec).type() != fs::file_type::directory) return false;
    }
    const auto st = fs::symlink_status(target, ec);
    if (ec || st.type() == fs::file_type::not_found) return true;
    if (st.type() == fs::file_type::directory) remove_contents(target);
    fs::remove(target, ec);
    return !ec;
}

std::string default_data_dir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "halvorax").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/halvorax").string();
    return "halvorax-data";
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return (fs::path(folder) / name).string();
}

} // namespace hvx::files
