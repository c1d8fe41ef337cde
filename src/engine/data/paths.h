#pragma once
// Where the game keeps its files, and the check that keeps every path built
// from outside input (pack folder names, archive entries, remote file names)
// inside the folder it belongs to.
#include "engine/launch.h"

#include <optional>
#include <string>
#include <string_view>

namespace hvx {

// The data folder: --data-dir, else $XDG_DATA_HOME/halvorax, else
// ~/.local/share/halvorax.
std::string resolve_data_dir(const LaunchOptions& opts);

struct DataFolders {
    std::string root; // no trailing slash

    DataFolders() = default;
    explicit DataFolders(std::string root_dir);

    // The working folders the game cleans; all under the data folder.
    std::string temp() const { return root + "/tmp"; }
    std::string download() const { return root + "/_download"; }
    std::string install() const { return root + "/_install"; }
    std::string replaced_sprites() const { return root + "/replacedsprites"; }
    // A name under the data folder (for the game's own fixed names).
    std::string file(std::string_view name) const { return root + "/" + std::string(name); }

    // Creates the data folder; false (and logged) when it cannot be made.
    bool ensure() const;
};

// True for a relative path made of plain names: not empty, not absolute, no
// ".." component, no drive prefix, no control characters. Backslashes count
// as separators for the check, since archives made elsewhere use them.
bool relative_path_is_safe(std::string_view rel);

// base + "/" + rel when rel is safe and the result, with every link that
// already exists resolved, still lies inside base; nullopt otherwise.
std::optional<std::string> safe_join(const std::string& base, std::string_view rel);

// True when path (links resolved as far as they exist) lies strictly inside
// folder.
bool path_is_inside(const std::string& folder, const std::string& path);

} // namespace hvx
