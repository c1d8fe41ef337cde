/*
 * Adds two careful operations to the engine's file functions: renaming a file to a free name, and
 * deleting a tree only below a given root. Both log a refusal or failed move and report it through
 * the return value.
 */
#include "core/files_gate.h"

#include "engine/data/files.h"
#include "engine/data/paths.h"
#include "engine/log.h"

#include <filesystem>

namespace hvx::files {

std::optional<std::string> move_aside(const std::string& path, const std::string& suffix) {
    std::string to = path + suffix;
    // A folder of that name blocks it too. With suffix ".bak", the tries are "a.bak", "a.bak.2",
    // "a.bak.3", up to 9999.
    for (int n = 2; file_exists(to) || dir_exists(to); ++n) {
        if (n > 9999) return std::nullopt;
        to = path + suffix + "." + std::to_string(n);
    }
    if (!file_move(path, to)) {
        log_error("cannot move " + path + " aside");
        return std::nullopt;
    }
    return to;
}

bool remove_tree_inside(const std::string& root, const std::string& relative) {
    // An empty root would make the target absolute: "mods" would become "/mods".
    if (root.empty() || !relative_path_is_safe(relative)) {
        log_error("refusing to delete " + relative + " outside the data folder");
        return false;
    }
    const std::string target = root + "/" + relative;
    std::error_code ec;
    // A link goes as a link; what it points at is never touched.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
        std::filesystem::remove(target, ec);
        return !ec;
    }
    if (!safe_join(root, relative)) {
        log_error("refusing to delete " + relative + " outside the data folder");
        return false;
    }
    // Plain files and folders need different calls; the folder call is also given the root.
    if (file_exists(target)) return file_delete(target);
    return dir_delete_recursive(target, root);
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder + "/" + name;
}

} // namespace hvx::files
