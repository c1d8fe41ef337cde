#pragma once
// The run snapshot "gamestate.dat": written at level ends, trimmed to the
// live player at other room ends, previewed by "CONTINUE?" and restored by
// the room dispatcher. Not built yet: the writers write nothing, the restore
// refuses, and the preview reads no records.
#include "engine/value.h"
#include "engine/world.h"

#include <string>

namespace hvx {

// Writes a fresh snapshot of the run.
void scrGameSave(World& world);
// Lowers the snapshot's health, ammunition and spirit to the live player's.
void scrGameSaveInfo(World& world);
// Restores the run into the live GameCont and Player; false on failure.
bool scrGameLoad(World& world);

// What the "CONTINUE?" offer shows of a snapshot.
struct SnapshotPreview {
    Value cont = Value::object();   // the saved run state
    Value player = Value::object(); // the saved local player
    Value skills = Value::array();  // the taken mutations
};
// Reads the snapshot for the offer; false with the reason when it cannot.
bool scrGameReadPreview(World& world, SnapshotPreview& out, std::string& error);

} // namespace hvx
