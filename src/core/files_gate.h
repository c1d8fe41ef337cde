#pragma once
// The game's one way to the file system. Small on purpose: it will be
// pointed at the data layer's atomic writer later, and nothing else of
// the start-up code touches files directly.
#include <optional>
#include <string>
#include <vector>

namespace hvx::files {

// The whole file, or nullopt when it is missing or unreadable.
std::optional<std::string> read_text(const std::string& path);
bool exists(const std::string& path);
bool is_directory(const std::string& path);
// Writes a temporary file beside the target, flushes it and renames it over
// the target, so a reader never sees half a file. Returns success.
bool write_atomic(const std::string& path, const std::string& content);
// Moves a file to `path + suffix`, or `path + suffix + ".N"` when earlier
// ones exist (never replacing one). Returns the new name, or nullopt.
std::optional<std::string> move_aside(const std::string& path, const std::string& suffix);
// Renames, replacing the target.
bool rename_replace(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool make_dirs(const std::string& path);
// Names (not paths) of the entries of a folder, sorted; empty when missing.
std::vector<std::string> list(const std::string& folder);
// Deletes `root/relative` with its contents only when it lies inside root.
// Links are removed as links, never followed. Returns false when refused.
bool remove_tree_inside(const std::string& root, const std::string& relative);

// The default data folder: $XDG_DATA_HOME/halvorax, else ~/.local/share/halvorax.
std::string default_data_dir();
// Joins a folder and a name ("" folder gives the name).
std::string join(const std::string& folder, const std::string& name);

} // namespace hvx::files
