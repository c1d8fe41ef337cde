#include "run/snapshot.h"

#include "core/game.h"
#include "engine/data/files.h"

namespace hvx {

void scrGameSave(World& world) {}

void scrGameSaveInfo(World& world) {}

bool scrGameLoad(World& world) {
    return false;
}

bool scrGameReadPreview(World& world, SnapshotPreview& out, std::string& error) {
    // The records are read here once the format is in; a file that cannot
    // hold them is refused already.
    const auto bytes = file_read_bytes(work_file(world, "gamestate.dat"));
    if (!bytes) {
        error = "the file cannot be read";
        return false;
    }
    if (bytes->empty()) {
        error = "the file is empty";
        return false;
    }
    out = SnapshotPreview{};
    return true;
}

} // namespace hvx
