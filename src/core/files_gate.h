#pragma once
// The file rules the start-up code adds on top of the data layer
// (engine/data/files.h), which does every read and write.
#include <optional>
#include <string>

namespace hvx::files {

// Moves a file to `path + suffix`, or `path + suffix + ".N"` when earlier
// ones exist (never replacing one). Returns the new name, or nullopt.
std::optional<std::string> move_aside(const std::string& path, const std::string& suffix);
// Deletes `root/relative` with its contents only when it lies inside root.
// Links are removed as links, never followed. Returns false when refused.
bool remove_tree_inside(const std::string& root, const std::string& relative);
// Joins a folder and a name ("" folder gives the name).
std::string join(const std::string& folder, const std::string& name);

} // namespace hvx::files
