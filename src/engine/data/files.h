#pragma once
// Text and byte files and folders. Every write is atomic: the data goes to
// a temporary file in the same folder, is flushed to disk and then renamed
// over the old file, so a failed or interrupted write leaves the old file
// whole. Failures are logged and reported, never taken as success.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

// Whole files. nullopt when missing or unreadable (a missing file is not
// logged: callers test for it; an unreadable one is). max_bytes guards
// against files that are far larger than the game ever writes.
constexpr std::size_t kMaxFileRead = std::size_t(512) << 20;
std::optional<std::string> file_read_text(const std::string& path, std::size_t max_bytes = kMaxFileRead);
std::optional<std::vector<std::uint8_t>> file_read_bytes(const std::string& path,
                                                         std::size_t max_bytes = kMaxFileRead);
// Lines without their "\n" or "\r\n".
std::optional<std::vector<std::string>> file_read_lines(const std::string& path);

bool file_write_text(const std::string& path, std::string_view text);
bool file_write_bytes(const std::string& path, std::span<const std::uint8_t> bytes);

// Removes what writes cut short (the process killed between creating the
// temporary file and renaming it) left in folder: only files named as the
// atomic writer names them, "NAME.tmp-" and six letters or digits. Returns
// how many went.
int remove_stale_temps(const std::string& folder);

// Tests for a regular file (a folder is not a file).
bool file_exists(const std::string& path);
// Renames, or copies and deletes across file systems; replaces the target.
bool file_move(const std::string& from, const std::string& to);
bool file_copy(const std::string& from, const std::string& to);
// True when the file is gone afterwards (a missing file counts).
bool file_delete(const std::string& path);

// Creates the folder and its parents; true when it exists afterwards.
bool dir_create(const std::string& path);
bool dir_exists(const std::string& path);

enum class ListKind { Files, Folders, Both };
// Names (not paths) in folder matching a shell pattern ("*.png", "*"),
// sorted by name in byte order so every system lists them alike.
std::vector<std::string> dir_list(const std::string& folder, std::string_view pattern = "*",
                                  ListKind kind = ListKind::Both);

// Deletes a folder with everything in it, only when it lies strictly inside
// data_root; links inside are removed, never followed. True when the folder
// is gone afterwards (a missing one counts).
bool dir_delete_recursive(const std::string& path, const std::string& data_root);

} // namespace hvx
