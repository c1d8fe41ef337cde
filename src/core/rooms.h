#pragma once
// The game's two rooms. The world keeps its rooms by name; these are the
// names the game adds them under, so code asks for a room by its id.
#include "engine/world.h"

#include <string_view>

namespace hvx {

enum class RoomId { romInit, romGame };

constexpr std::string_view room_name(RoomId r) { return r == RoomId::romInit ? "romInit" : "romGame"; }

// The room's index in this world; -1 when the world has no such room.
inline int room_index(const World& w, RoomId r) { return w.room_index(room_name(r)); }
// True while the world is in that room.
inline bool in_room(const World& w, RoomId r) {
    const int i = room_index(w, r);
    return i >= 0 && w.room() == i;
}
inline void room_goto(World& w, RoomId r) { w.room_goto(room_index(w, r)); }

} // namespace hvx
