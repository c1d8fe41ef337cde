#pragma once
// The run snapshot "gamestate.dat" in the working folder: one zlib stream of
// six zero-terminated JSON texts (run header, globals, run state, player
// records, local player, carried weapons). Written at level ends and after
// mutation picks, trimmed to the live player at other room ends, previewed
// by "CONTINUE?" and restored by the room dispatcher.
//
// The file comes from outside: a reader takes nothing from it until all six
// texts have passed their checks, and then sets only declared members.
#include "engine/value.h"
#include "engine/world.h"

#include <cstddef>
#include <string>

namespace hvx {

inline constexpr const char* kSnapshotFile = "gamestate.dat";
inline constexpr const char* kSnapshotQuarantine = "m_gamestate.dat";
// No snapshot of ours comes near these.
inline constexpr std::size_t kMaxSnapshotFile = std::size_t(1) << 20;
inline constexpr std::size_t kMaxSnapshotInflated = std::size_t(4) << 20;
inline constexpr std::size_t kMaxCarriedWeapons = 256;

// Writes a fresh snapshot of the run (nothing without a run).
void scrGameSave(World& world);
// Lowers the snapshot's health, ammunition and spirit to the local
// player's; texts 2 to 6 stay byte for byte. A file it cannot read is
// reported and left as it was.
void scrGameSaveInfo(World& world);
// Restores the run into the live GameCont and first Player; false (with
// the reason reported, nothing changed) on failure.
bool scrGameLoad(World& world);

// What the "CONTINUE?" offer shows and takes of a snapshot.
struct SnapshotPreview {
    Value header = Value::object();  // text 1
    Value cont = Value::object();    // text 3, `skills` as its text
    Value records = Value::object(); // text 4, declared members only
    Value player = Value::object();  // text 5, health, ammunition and spirit from the header
    Value skills = Value::array();   // the taken mutations
};
// Reads and checks the whole snapshot for the offer; false with the reason.
bool scrGameReadPreview(World& world, SnapshotPreview& out, std::string& error);

// Keeps a snapshot that failed to load as "m_gamestate.dat" (an older one
// goes first); nothing reads it, but no run is thrown away unseen.
void quarantine_snapshot(World& world);
// Removes the snapshot: the run it holds can no longer be continued.
void snapshot_delete(World& world);

} // namespace hvx
