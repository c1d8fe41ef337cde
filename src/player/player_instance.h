#pragma once
// The player records: one per player of the run, kept by the persistent
// controller across rooms and runs (`UberCont.playerinstances`, keyed by
// the player number as text) and written into the run snapshot as JSON.
#include "engine/data/buffer.h"
#include "engine/value.h"
#include "engine/world.h"

#include <optional>
#include <vector>

namespace hvx {

// What a record may hold as its start weapon: an id of the weapon table, the
// golden frog pistol and 0 (the random character's, until it is drawn)
// included. Every reader of records checks it: the co-op message, the snapshot.
bool is_start_weapon(double cwep);

struct PlayerInstance {
    double index = 0;    // player number 0-3: input slot and key
    double race = 1;     // CharacterId; 0 draws one at random
    double skin = 0;     // 1 = the B skin
    double cwep = 1;     // start weapon
    double hp = 1;       // the player's hp when the game was last paused
    double randchar = 0; // drawn at random: draws again at every spawn

    PlayerInstance(double index_ = 0, double race_ = 1, double skin_ = 0) : index(index_), race(race_), skin(skin_) {}

    Value to_value() const;
    // A stored record; nothing when it is not a record of sound fields.
    static std::optional<PlayerInstance> from_value(const Value& v);

    // The body of the co-op choice message: index, race and skin as bytes,
    // then cwep as a little-endian 16-bit number.
    ByteBuffer& write(ByteBuffer& buffer) const;
    // Reads race, skin and cwep (the kind and index were read already). A
    // body that is short or out of range changes nothing and returns false.
    bool read(ByteBuffer& buffer);
};

// The record of a player number, or nothing.
std::optional<PlayerInstance> playerinstance_get(World& world, double index);
// Stores the record under its number, replacing one there.
void playerinstance_set(World& world, const PlayerInstance& record);
// Removes a player's record (a peer that left).
void playerinstance_remove(World& world, double index);
// Every sound record, in ascending player number, the same on every peer.
std::vector<PlayerInstance> playerinstances(World& world);

} // namespace hvx
