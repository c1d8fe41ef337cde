#pragma once
// The co-op messages of a level's end: where the exit opened (18) and the
// run's counters when a portal finished closing (19). Numbers travel as
// single bytes or as zero-terminated decimal text, as every peer reads them.
#include "coop/coop_codec.h"
#include "engine/world.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hvx {

class GameCont;

class CoopReader;

struct LevelExitSpawn {
    double x = 0, y = 0;
    // The whole message, its kind byte included; throws CoopError.
    static LevelExitSpawn read(CoopReader& r);
};

// The GameCont fields a level change carries, in message order.
struct LevelChange {
    double area = 0, subarea = 0, hard = 0, loops = 0, rad = 0, skillpoints = 0, kills = 0, level = 1,
           ultrapoints = 0, crownpoints = 0;
    static LevelChange of(const GameCont& gc);
    static LevelChange read(CoopReader& r);
};

std::vector<std::uint8_t> write_level_exit_spawn(const LevelExitSpawn& m);
// Byte fields carry the low 8 bits of their values.
std::vector<std::uint8_t> write_level_change(const LevelChange& m);

// Checked readers of a whole message, its kind byte included: nothing when
// the length, a text or a field's domain is wrong (the reason is logged).
std::optional<LevelExitSpawn> read_level_exit_spawn(World& world, std::span<const std::uint8_t> msg);
std::optional<LevelChange> read_level_change(World& world, std::span<const std::uint8_t> msg);

// Sent to the session (nothing goes without one).
void send_level_exit_spawn(World& world, double x, double y);
void send_level_change(World& world, const GameCont& gc);

// What a peer does on receiving them: the exit opens where the host's did
// (every enemy removed first; in area 0 the second seat boss appears
// instead); the run takes the closing peer's counters and the room restarts.
void receive_level_exit_spawn(World& world, const LevelExitSpawn& m);
void receive_level_change(World& world, const LevelChange& m);

} // namespace hvx
