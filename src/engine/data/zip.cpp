/*
 * Unpacks an archive in three stages: check_entries judges the entries from the archive's
 * directory and lists them, write_entry inflates the files into a staging folder beside the
 * target, and that folder is then renamed to the target or merged into it. Sizes are counted in
 * both of the first two stages, because the first sees only the declared numbers. The staging
 * folder belongs to a Staging object, whose destructor clears away what is left of it on return.
 */
#include "engine/data/zip.h"

#include "engine/data/files.h"
#include "engine/data/paths.h"
#include "engine/log.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace hvx {

const char* zip_result_text(ZipResult r) {
    // There is no default label, so a compiler can warn when a new result has no text here.
    switch (r) {
    case ZipResult::Ok: return "extracted";
    case ZipResult::CannotOpen: return "cannot open the archive";
    case ZipResult::TooManyEntries: return "too many entries";
    case ZipResult::TooLarge: return "too large";
    case ZipResult::UnsafeEntry: return "an entry points outside the folder";
    case ZipResult::LinkEntry: return "an entry is a link or a special file";
    case ZipResult::Corrupt: return "corrupt archive";
    case ZipResult::CannotWrite: return "cannot write the extracted files";
    }
    return "?";
}

namespace {

struct ZipCloser {
    // zip_discard closes without writing anything back and, unlike zip_close, has no failure to
    // handle.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// One accepted entry: index is what write_entry opens, and name, stripped of trailing slashes,
// only builds the path. dir keeps what the stripped slash said.
struct Entry {
    zip_uint64_t index;
    std::string name;
    bool dir;
};

// A temporary folder removed on every path out unless released.
class Staging {
public:
    explicit Staging(std::string path) : path_(std::move(path)) {}
    ~Staging() {
        std::error_code ec;
        // The error is dropped because a destructor cannot report it. After a successful rename
        // the path is gone and remove_all finds nothing to do.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Fills out in archive order and stops at the first entry it refuses, before anything is written
// to disk.
ZipResult check_entries(zip_t* z, const ZipLimits& lim, std::vector<Entry>& out) {
    const zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0) return ZipResult::Corrupt;
    if (static_cast<std::uint64_t>(n) > lim.max_entries) return ZipResult::TooManyEntries;
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(n); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, i, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) return ZipResult::Corrupt;
        std::string name = st.name;
        // Zip marks a folder by a slash at the end of its name.
        const bool dir = !name.empty() && name.back() == '/';
        if (!relative_path_is_safe(name)) {
            log_error("zip: refused entry \"" + name + "\"");
            return ZipResult::UnsafeEntry;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        if (zip_file_get_external_attributes(z, i, 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX) {
            // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 shifts down to
            // octal 120777, whose type bits 120000 mean a symbolic link, so it is refused. Type 0
            // means no type was recorded and passes.
            const mode_t mode = static_cast<mode_t>(attr >> 16);
            const mode_t type = mode & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                log_error("zip: refused link or special entry \"" + name + "\"");
                return ZipResult::LinkEntry;
            }
        }
        if (!dir) {
            if (!(st.valid & ZIP_STAT_SIZE)) return ZipResult::Corrupt;
            // The entry's own limit is tested first, so with the default limits the sum stays
            // within 2^30 + 2^28 and cannot wrap round.
            if (st.size > lim.max_entry || total + st.size > lim.max_total) return ZipResult::TooLarge;
            total += st.size;
        }
        while (!name.empty() && name.back() == '/') name.pop_back();
        out.push_back({i, std::move(name), dir});
    }
    return ZipResult::Ok;
}

// Inflates the whole entry into memory before opening the output, so a corrupt or oversized entry
// creates no file. total runs on from one call to the next.
ZipResult write_entry(zip_t* z, const Entry& e, const std::string& path, const ZipLimits& lim,
                      std::uint64_t& total) {
    EntryPtr f(zip_fopen_index(z, e.index, 0));
    if (!f) return ZipResult::Corrupt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(f.get(), chunk, sizeof chunk);
        if (got < 0) return ZipResult::Corrupt; // includes a bad checksum
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        // Counts the bytes that really come out, as the declared size may be smaller. Testing
        // after each chunk stops at most 64 KiB past a limit.
        if (bytes.size() + static_cast<std::size_t>(got) > lim.max_entry || total > lim.max_total)
            return ZipResult::TooLarge;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // An archive need not list a folder before the files in it, so the parent is asked for here.
    if (!dir_create(fs::path(path).parent_path().string())) return ZipResult::CannotWrite;
    // A plain write: the staging folder as a whole is what moves into place.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return ZipResult::CannotWrite;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose flushes the buffer, so a full disk may show only now. It stands first in the
    // condition so that the file is closed even after a short write.
    return std::fclose(out) == 0 && ok ? ZipResult::Ok : ZipResult::CannotWrite;
}

// Moves everything of from into to, replacing files of the same name and
// merging folders of the same name.
bool merge_into(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (const auto& de : fs::directory_iterator(from, ec)) {
        const fs::path dst = to / de.path().filename();
        const bool src_dir = de.is_directory(ec);
        // symlink_status does not follow links: a link in the target that points to a folder is
        // replaced as a link, never entered.
        const auto dst_status = fs::symlink_status(dst, ec);
        if (src_dir && fs::is_directory(dst_status)) {
            if (!merge_into(de.path(), dst)) return false;
            continue;
        }
        // rename itself replaces a file with a file; when just one side is a folder, the old entry
        // has to go first.
        if (fs::exists(dst_status) && (src_dir || fs::is_directory(dst_status))) fs::remove_all(dst, ec);
        fs::rename(de.path(), dst, ec);
        if (ec) {
            log_error("zip: cannot move " + de.path().string() + " into place: " + ec.message());
            return false;
        }
    }
    return !ec;
}

} // namespace

ZipResult zip_extract(const std::string& archive, const std::string& target, const ZipLimits& lim) {
    auto fail = [&](ZipResult r) {
        log_error("zip: " + archive + ": " + zip_result_text(r));
        return r;
    };
    int err = 0;
    ZipPtr z(zip_open(archive.c_str(), ZIP_RDONLY, &err));
    if (!z) return fail(ZipResult::CannotOpen);

    std::vector<Entry> entries;
    if (ZipResult r = check_entries(z.get(), lim, entries); r != ZipResult::Ok) return fail(r);

    // For a target "/x/packs/a/" this gives "/x/packs/a", so the parent and last name can be taken
    // apart; the staging folder is then "/x/packs/.a.unzip-" and six characters. A sibling is
    // normally on the same file system, which rename needs.
    fs::path tgt = fs::absolute(fs::path(target)).lexically_normal();
    if (!tgt.has_filename()) tgt = tgt.parent_path();
    if (!dir_create(tgt.parent_path().string())) return fail(ZipResult::CannotWrite);
    std::string tmpl = (tgt.parent_path() / ("." + tgt.filename().string() + ".unzip-XXXXXX")).string();
    // mkdtemp fills in the X's in place and creates the folder, so Staging takes the path only
    // once there is something to remove.
    if (!::mkdtemp(tmpl.data())) return fail(ZipResult::CannotWrite);
    Staging staging(tmpl);

    std::uint64_t total = 0;
    for (const Entry& e : entries) {
        // Checked again against the staging folder: an earlier entry may not
        // have planted anything that redirects a later one.
        auto path = safe_join(staging.path(), e.name);
        if (!path) return fail(ZipResult::UnsafeEntry);
        if (e.dir) {
            if (!dir_create(*path)) return fail(ZipResult::CannotWrite);
            continue;
        }
        if (ZipResult r = write_entry(z.get(), e, *path, lim, total); r != ZipResult::Ok) return fail(r);
    }

    std::error_code ec;
    // A missing target takes the whole staging folder in one rename. If that fails, control falls
    // through to the merge, which goes ahead only if a real folder stands at tgt.
    if (!fs::exists(fs::symlink_status(tgt, ec))) {
        fs::rename(staging.path(), tgt, ec);
        if (!ec) return ZipResult::Ok;
    }
    if (!fs::is_directory(fs::symlink_status(tgt, ec)) || !merge_into(staging.path(), tgt))
        return fail(ZipResult::CannotWrite);
    return ZipResult::Ok;
}

} // namespace hvx
