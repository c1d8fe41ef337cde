/*
 * Unpacks a pack archive into a scratch folder under the data folder, gathers the files worth
 * keeping and swaps them in for the installed pack. The outer archive goes first, then each inner
 * asset archive with whatever budget remains, then the origin record or the check of meta.json,
 * then the build and the renames. Early failures return a code and leave the scratch folder
 * behind; the next call clears it before extracting.
 */
#include "modding/pack_install.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/print.h"
#include "core/uber_cont.h"
#include "engine/data/files.h"
#include "engine/data/json_file.h"
#include "engine/log.h"
#include "modding/pack_files.h"
#include "modding/resource_packs.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace hvx {

PackInstallSetup& pack_install_setup(World& world) { return game(world).part<PackInstallSetup>(); }

namespace {

// Each name serves three times: as the inner archive's name, as the folder looked for inside it,
// and as the folder in the installed pack.
constexpr const char* kAssetFolders[] = {"usersprites", "usersounds", "localizations"};

// What an extraction left in a folder: entries and bytes, links not followed.
struct Used {
    std::size_t entries = 0;
    std::uint64_t bytes = 0;
};
Used used_by(const std::string& dir) {
    Used u;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        ++u.entries;
        if (it->is_regular_file(ec)) u.bytes += it->file_size(ec);
    }
    return u;
}
// The budget left after what is already extracted.
ZipLimits left_of(ZipLimits l, const Used& u) {
    // Clamped at zero, since an unsigned subtraction would wrap to a huge budget: with 4000
    // entries allowed, 3990 used leave 10, and 4100 used leave 0.
    l.max_entries = u.entries >= l.max_entries ? 0 : l.max_entries - u.entries;
    l.max_total = u.bytes >= l.max_total ? 0 : l.max_total - u.bytes;
    return l;
}

bool plain_name(const std::string& f) {
    return !f.empty() && f != "." && f != ".." && f.find('/') == std::string::npos &&
           f.find('\\') == std::string::npos;
}

// Moves the plain files of from into to (made when missing); regular files
// only, so a link never leaves the extraction folder.
bool move_plain_files(const std::string& from, const std::string& to) {
    // A missing source folder is success, because a pack need not have each asset folder.
    // Sub-folders and their contents stay behind.
    if (!dir_exists(from)) return true;
    if (!dir_create(to)) return false;
    for (const std::string& name : dir_list(from, "*", ListKind::Files)) {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(from + "/" + name, ec))) continue;
        if (!file_move(from + "/" + name, to + "/" + name)) return false;
    }
    return true;
}

// An inner asset archive: its files become the pack's folder of that name,
// whether the archive holds the folder itself or only its files.
bool unpack_inner(const std::string& source, const std::string& name, const ZipLimits& limits) {
    const std::string inner = source + "/" + name + ".zip";
    const std::string tmp = source + "/.inner-" + name;
    const ZipResult r = zip_extract(inner, tmp, limits);
    bool ok = r == ZipResult::Ok;
    if (!ok) log_error("pack install: " + inner + ": " + zip_result_text(r));
    else ok = move_plain_files(dir_exists(tmp + "/" + name) ? tmp + "/" + name : tmp, source + "/" + name);
    std::error_code ec;
    fs::remove_all(tmp, ec);
    // Deleted on success too: a plain file still lying in the source folder is later moved into
    // the pack.
    file_delete(inner);
    return ok;
}

} // namespace

double install_pack(World& w, const std::string& archive, const PackOrigin* origin) {
    const std::string& root = game(w).data_dir();
    const std::string packs = pack_directory(w);
    if (root.empty() || packs.empty()) return install_result::cannot_extract;
    const PackInstallSetup& setup = pack_install_setup(w);
    const std::string install = root + "/_install";
    files::remove_tree_inside(root, "_install");

    const ZipResult outer = zip_extract(archive, install, setup.limits);
    if (outer != ZipResult::Ok) {
        log_error("pack install: " + archive + ": " + zip_result_text(outer));
        return install_result::cannot_extract;
    }
    const auto folders = dir_list(install, "*", ListKind::Folders);
    // The first folder listed is taken as the pack and its name becomes the installed folder's
    // name, so it must be a single path component.
    if (folders.empty() || !plain_name(folders.front())) {
        log_error("pack install: " + archive + " holds no pack folder");
        return install_result::no_folder;
    }
    const std::string f = folders.front();
    const std::string source = install + "/" + f;

    for (const char* name : kAssetFolders) {
        if (!file_exists(source + "/" + name + ".zip")) continue;
        // Measured anew for each archive, so files unpacked from an earlier one already count
        // against the next.
        if (!unpack_inner(source, name, left_of(setup.limits, used_by(install)))) return install_result::inner_broken;
    }

    if (origin) {
        print(w, origin->repo, origin->url, origin->owner, origin->updated);
        Value info = Value::object();
        info["repo"] = origin->repo;
        info["url"] = origin->url;
        info["owner"] = origin->owner;
        info["updated"] = origin->updated;
        // Written among the pack's top-level files so that the gathering below carries it into the
        // build.
        if (!json_write_file(source + "/githubdata.json", info)) return install_result::cannot_extract;
    } else {
        std::string why;
        const auto meta = pack_json_file(source + "/meta.json", why);
        if (!meta) {
            if (UberCont* uc = uber(w)) print_error(*uc, why, true);
            return install_result::bad_meta;
        }
    }

    // Built beside the old pack's place, then swapped in.
    const std::string build = install + "/.build", old = install + "/.old";
    bool ok = move_plain_files(source, build);
    for (const char* name : kAssetFolders)
        ok = ok && move_plain_files(source + "/" + name, build + "/" + name);
    if (!ok) {
        log_error("pack install: cannot gather the files of " + f);
        return install_result::no_folder;
    }

    const std::string target = packs + "/" + f;
    std::error_code probe, ec;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as an
    // old pack to move away.
    const bool had_old = fs::exists(fs::symlink_status(target, probe));
    if (had_old) fs::rename(target, old, ec);
    if (!ec && !setup.fail_swap) fs::rename(build, target, ec);
    if (ec || setup.fail_swap) {
        log_error("pack install: cannot put " + f + " in place: " + (ec ? ec.message() : "refused"));
        // Put back only when the place is empty: if moving the old pack away failed, it still
        // stands there. This must precede the removal of _install, which holds the moved copy.
        if (had_old && !fs::exists(fs::symlink_status(target, probe))) fs::rename(old, target, probe);
        files::remove_tree_inside(root, "_install");
        return install_result::no_folder;
    }
    files::remove_tree_inside(root, "_install");
    return install_result::installed;
}

} // namespace hvx
