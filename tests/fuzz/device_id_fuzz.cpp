// Any bytes as the install's "device_id" file. Whatever it holds, the game
// comes out with a well-formed id; a good one is kept as it is, anything
// else (a file too large to be one too) is kept aside whole as
// "device_id.bad" and replaced by a new one.
#include "engine/data/files.h"
#include "engine/data/paths.h"
#include "engine/os/system.h"
#include "fuzz/fuzz_target.h"
#include "support/temp_dir.h"

#include <algorithm>

using namespace hvx;

namespace {
bool well_formed(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
} // namespace

HVX_FUZZ_TARGET(device_id) {
    static const test::TempDir dir;
    const DataFolders folders(dir.path().string());
    const std::string path = folders.file("device_id"), bad = path + ".bad";
    file_delete(bad);
    const std::string bytes(fuzz::as_text(data, size));
    file_write_text(path, bytes);

    const std::string id = device_id(folders);
    HVX_FUZZ_CHECK(well_formed(id));
    std::string trimmed = bytes;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ')) trimmed.pop_back();
    if (well_formed(trimmed) && bytes.size() <= kMaxDeviceIdFile) {
        HVX_FUZZ_CHECK(id == trimmed);
        HVX_FUZZ_CHECK(file_read_text(path) == bytes);
        HVX_FUZZ_CHECK(!file_exists(bad));
    } else {
        HVX_FUZZ_CHECK(file_read_text(bad) == bytes);
        HVX_FUZZ_CHECK(file_read_text(path) == id + "\n");
    }
    // The next start finds the same id.
    HVX_FUZZ_CHECK(device_id(folders) == id);
    return 0;
}
