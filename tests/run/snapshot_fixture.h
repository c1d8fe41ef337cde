#pragma once
// Run snapshots as the game writes them, and their texts for tests that
// change one member.
#include "core/startup_harness.h"
#include "engine/data/codec.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/snapshot.h"

#include <functional>
#include <string>
#include <vector>

namespace hvx::test {

using SnapshotTexts = std::vector<std::string>;

// The texts packed as the file holds them: each followed by a zero byte,
// the whole one zlib stream.
inline std::string packed(const SnapshotTexts& texts) {
    std::string all;
    for (const auto& t : texts) all += t + std::string(1, '\0');
    return as_text(zlib_compress(as_bytes(all)));
}

inline SnapshotTexts unpacked(const std::string& file) {
    SnapshotTexts out;
    const auto raw = zlib_decompress(as_bytes(file));
    if (!raw) return out;
    const std::string all = as_text(*raw);
    for (std::size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
        out.push_back(all.substr(at, end - at));
    return out;
}

// Text n (1-6) of a snapshot as JSON.
inline Value snapshot_text(const std::string& file, std::size_t n) {
    const auto texts = unpacked(file);
    if (texts.size() < n) return Value();
    return value_parse(texts[n - 1]).value_or(Value());
}

// Starts a run in the data folder, lets `before` shape it, and ends its
// first room as a portal ends a level: the room end writes the snapshot,
// at 1-1. The game is closed afterwards.
inline void save_a_run(const std::string& data_dir, const std::function<void(GameWorld&, GameCont&, Player&)>& before = {}) {
    GameWorld gw(data_dir, nullptr, 4242);
    gw.start();
    gw.frame();
    GameCont* gc = gw.world.create<GameCont>(0, 0);
    Player* p = gw.world.create<Player>(0, 0);
    p->wep = 1;
    if (before) before(gw, *gc, *p);
    gc->level_end = 1;
    gw.world.room_restart();
    gw.frame();
}

} // namespace hvx::test
