// Any bytes as the run snapshot "gamestate.dat", through the CONTINUE?
// preview, the header's lowering and the restore. An input whose first byte
// is odd is the rest inflated: packed here, so that mutations reach the texts. The file is never changed
// by what refuses it, a refused restore changes nothing, and what a restore
// takes is written back as a snapshot that restores to the same file.
#include "engine/data/codec.h"
#include "engine/data/files.h"
#include "engine/world.h"
#include "flow/game_setup.h"
#include "fuzz/fuzz_target.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/snapshot.h"
#include "support/temp_dir.h"
#include "weapons/wep_pickup.h"

#include <memory>
#include <optional>
#include <string>

using namespace hvx;

namespace {

const test::TempDir& folder() {
    static const test::TempDir dir;
    return dir;
}

// A game with a run record and a player to restore into, its working
// folder the fuzz folder.
struct Run {
    World world;
    explicit Run() {
        LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = folder().path().string();
        setup_game(world, opts, offline_host());
        world.start(0);
        world.create<GameCont>(0, 0);
        world.create<Player>(0, 0);
    }
    Value state() {
        Value v = Value::object();
        v["run"] = fields_write(*world.first<GameCont>());
        v["player"] = fields_write(*world.first<Player>());
        v["pickups"] = world.count<WepPickup>();
        return v;
    }
};

const std::string kFile = folder().file(kSnapshotFile);

std::string on_disk() { return file_read_text(kFile, kMaxSnapshotFile * 2).value_or(std::string()); }

} // namespace

HVX_FUZZ_TARGET(snapshot) {
    const std::string input(fuzz::as_text(data, size));
    const bool texts = size > 0 && (data[0] & 1) != 0;
    const std::string bytes = texts ? as_text(zlib_compress(as_bytes(input.substr(1)))) : input;
    file_write_text(kFile, bytes);
    Run run;
    SnapshotPreview preview;
    std::string why;
    const bool shown = scrGameReadPreview(run.world, preview, why);
    HVX_FUZZ_CHECK(shown || !why.empty());
    HVX_FUZZ_CHECK(on_disk() == bytes);

    const Value before = run.state();
    const bool restored = scrGameLoad(run.world);
    // The offer and the restore judge the file alike.
    HVX_FUZZ_CHECK(restored == shown);
    HVX_FUZZ_CHECK(on_disk() == bytes);
    if (!restored) {
        HVX_FUZZ_CHECK(value_dump(run.state()) == value_dump(before));
        // Lowering the header of a refused file does not make it restorable.
        scrGameSaveInfo(run.world);
        SnapshotPreview again;
        HVX_FUZZ_CHECK(!scrGameReadPreview(run.world, again, why));
        return 0;
    }
    // The restored player holds what a full header says: nothing to lower.
    scrGameSaveInfo(run.world);
    if (!preview.header["hp"].is_null() && !preview.header["ammo"].is_null() && !preview.header["spirit"].is_null())
        HVX_FUZZ_CHECK(on_disk() == bytes);
    // What was restored is saved, and that file restores to itself.
    scrGameSave(run.world);
    const std::string written = on_disk();
    Run second;
    HVX_FUZZ_CHECK(scrGameLoad(second.world));
    scrGameSave(second.world);
    HVX_FUZZ_CHECK(on_disk() == written);
    return 0;
}
