/*
 * Reads, writes, lists and removes files and folders through POSIX calls and std::filesystem. Both
 * readers share read_whole, which enforces the size limit, and both writers share write_atomic,
 * which fills a temporary neighbour and renames it over the target. Copying is a read followed by
 * such a write, and moving falls back on copying when a rename cannot cross file systems. The
 * temporary names form a contract between write_atomic and remove_stale_temps, which clears
 * leftovers.
 */
#include "engine/data/files.h"

#include "engine/data/paths.h"
#include "engine/log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hvx {
namespace {

std::string errno_text() { return std::strerror(errno); }

// Sole owner of a descriptor, with -1 for none. Copying is barred because two owners would close
// the same number twice, perhaps after it had been reused for another file.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Close reporting its error (a failing close can mean lost data).
    bool close() {
        // Forgotten before the call, so the destructor does not close the number again even when
        // this close fails.
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

template <class Out> bool read_whole(const std::string& path, std::size_t max_bytes, Out& out) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file counts as missing
        // and stays unlogged.
        if (errno != ENOENT && errno != ENOTDIR) log_error("cannot read " + path + ": " + errno_text());
        return false;
    }
    struct stat st {};
    // Asked of the open descriptor, so the test and the reads concern the same file. A folder can
    // be opened read-only and is turned away here.
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        log_error("cannot read " + path + ": not a file");
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        log_error("cannot read " + path + ": larger than " + std::to_string(max_bytes) + " bytes");
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            log_error("cannot read " + path + ": " + errno_text());
            return false;
        }
        if (n == 0) break;
        // The size was tested before reading, but the file may have grown since then.
        if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
            log_error("cannot read " + path + ": grew past the size limit");
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    return true;
}

// write may take only part of the data, so the loop goes on from where it stopped. With n at 0 it
// succeeds without touching p, which may then be null.
bool write_all(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// "a.txt" gives "." and "/x/a.txt" gives "/x".
std::string parent_of(const std::string& path) {
    fs::path p = fs::path(path).parent_path();
    return p.empty() ? std::string(".") : p.string();
}

void sync_folder(const std::string& folder) {
    Fd d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) ::fsync(d.get()); // best effort: the rename itself is done
}

// remove_stale_temps spells this mark and six '?' in its pattern; change them together.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempLetters = 6; // mkostemp's XXXXXX

bool write_atomic(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::string tmpl = path + std::string(kTempMark) + std::string(kTempLetters, 'X');
    // mkostemp writes the chosen letters into tmpl, which from here on is the real name for rename
    // and unlink. It lies beside the target because rename works only within one file system.
    Fd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        log_error("cannot write " + path + ": " + errno_text());
        return false;
    }
    // mkostemp creates the file for its owner alone, so the mode is widened. The fsync must come
    // before the rename, or a crash could leave the new name on data that never reached the disk.
    bool ok = ::fchmod(fd.get(), 0644) == 0 && write_all(fd.get(), data, size) && ::fsync(fd.get()) == 0;
    // Copied now, since close may overwrite errno.
    int err = errno;
    // close stands first so that it runs even when ok is already false.
    ok = fd.close() && ok;
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        log_error("cannot write " + path + ": " + std::strerror(err));
        return false;
    }
    sync_folder(parent_of(path));
    return true;
}

} // namespace

std::optional<std::string> file_read_text(const std::string& path, std::size_t max_bytes) {
    std::string s;
    if (!read_whole(path, max_bytes, s)) return std::nullopt;
    return s;
}

std::optional<std::vector<std::uint8_t>> file_read_bytes(const std::string& path, std::size_t max_bytes) {
    std::vector<std::uint8_t> v;
    if (!read_whole(path, max_bytes, v)) return std::nullopt;
    return v;
}

std::optional<std::vector<std::string>> file_read_lines(const std::string& path) {
    auto text = file_read_text(path);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\n\nb" gives "a", "" and "b". A final line break adds no empty line, and an empty file
    // gives no lines.
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool file_write_text(const std::string& path, std::string_view text) {
    return write_atomic(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool file_write_bytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return write_atomic(path, bytes.data(), bytes.size());
}

// Must not run while a write to the same folder is under way, since that write's temporary file
// would match too.
int remove_stale_temps(const std::string& folder) {
    int removed = 0;
    for (const std::string& name : dir_list(folder, "*.tmp-??????", ListKind::Files)) {
        // The pattern also matches a bare ".tmp-abc123", which has no target name before the mark.
        if (name.size() <= kTempMark.size() + kTempLetters) continue;
        const std::string_view tail = std::string_view(name).substr(name.size() - kTempLetters);
        // '?' matches any character, so "notes.tmp-draft_" gets this far and is spared for its
        // underscore.
        if (!std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        const std::string path = (fs::path(folder) / name).string();
        if (!file_delete(path)) continue;
        log_info("removed " + path + ", left by a write that was cut short");
        ++removed;
    }
    return removed;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool file_move(const std::string& from, const std::string& to) {
    if (!file_exists(from)) {
        log_error("cannot move " + from + ": no such file");
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) {
        log_error("cannot move " + from + " to " + to + ": " + errno_text());
        return false;
    }
    // Reached only across file systems. The source goes last, so a failed copy loses nothing; if
    // only the delete fails, both files remain and the result is false.
    return file_copy(from, to) && file_delete(from);
}

bool file_copy(const std::string& from, const std::string& to) {
    auto bytes = file_read_bytes(from);
    if (!bytes) {
        log_error("cannot copy " + from + ": unreadable");
        return false;
    }
    return file_write_bytes(to, *bytes);
}

bool file_delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    log_error("cannot delete " + path + ": " + errno_text());
    return false;
}

bool dir_create(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The final state decides, so a folder that was already there, or that another process made
    // meanwhile, is a success.
    if (fs::is_directory(path, ec)) return true;
    log_error("cannot create folder " + path);
    return false;
}

bool dir_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> dir_list(const std::string& folder, std::string_view pattern, ListKind kind) {
    std::vector<std::string> names;
    const std::string pat(pattern);
    std::error_code ec;
    // A folder that is missing or cannot be opened gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const bool is_dir = it->is_directory(ec);
        if (kind == ListKind::Files && (is_dir || !it->is_regular_file(ec))) continue;
        if (kind == ListKind::Folders && !is_dir) continue;
        std::string name = it->path().filename().string();
        if (::fnmatch(pat.c_str(), name.c_str(), 0) == 0) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool dir_delete_recursive(const std::string& path, const std::string& data_root) {
    std::error_code ec;
    const fs::path p(path);
    // symlink_status looks at the link itself, so a dangling link still counts as present and gets
    // removed.
    if (!fs::exists(fs::symlink_status(p, ec))) return true;
    // The parent is resolved, the last name is not: a link given as the folder
    // is itself removed, not the folder it points to.
    const fs::path where = fs::weakly_canonical(fs::absolute(p, ec).parent_path(), ec) / p.filename();
    // The equivalent test accepts a direct child, whose parent is data_root itself. A path ending
    // in a slash has an empty last name and is refused.
    if (ec || p.filename().empty() || p.filename() == "." || p.filename() == ".." ||
        !(path_is_inside(data_root, where.parent_path().string()) ||
          fs::equivalent(data_root, where.parent_path(), ec))) {
        log_error("refusing to delete " + path + ": not inside the data folder");
        return false;
    }
    // Deletes the resolved path that was just checked, not the one passed in.
    fs::remove_all(where, ec); // remove_all removes links without following them
    if (ec) {
        log_error("cannot delete folder " + path + ": " + ec.message());
        return false;
    }
    return true;
}

} // namespace hvx
