/*
 * Turns the end of a level into co-op messages and back. On the sending side the values are
 * written to a byte buffer and handed to the session; on the receiving side the bytes are parsed
 * and checked field by field, and a bad message is logged and dropped before it can touch the
 * world. Only a message that parsed in full is given to the receive functions, which change the
 * run. Writer and reader must name the fields in the same order, since the bytes carry no field
 * names.
 */
#include "run/exit_messages.h"

#include "coop/buffer_send.h"
#include "coop/coop_codec.h"
#include "core/areas.h"
#include "core/print.h"
#include "enemies/enemy.h"
#include "run/game_cont.h"
#include "run/portal.h"

#include <cmath>
#include <string>
#include <string_view>

namespace hvx {

namespace {

// How far from the level's grid an exit may open.
constexpr double kMaxCoordinate = 1e7;

// True for 3, false for 2.5.
bool whole(double v) { return v == std::floor(v); }

// Takes only the written part of the buffer, and copies it because the buffer is a local of the
// caller and is gone when that returns.
std::vector<std::uint8_t> copy(const ByteBuffer& b) {
    const auto w = b.written();
    return {w.begin(), w.end()};
}

// The reader is built inside the try, so a CoopError from its constructor is logged and dropped
// like one from a field. Other exceptions pass through.
template <class T> std::optional<T> read_logged(World& w, std::span<const std::uint8_t> msg, const char* what) {
    try {
        CoopReader r(msg);
        return T::read(r);
    } catch (const CoopError& e) {
        print(w, std::string("Dropped a co-op ") + what + " message: " + e.what());
        return std::nullopt;
    }
}

} // namespace

// Filled by position: the values must stand in the order of LevelChange's members. All are
// doubles, so a swapped pair would still compile.
LevelChange LevelChange::of(const GameCont& gc) {
    return {gc.area, gc.subarea, gc.hard, gc.loops, gc.rad, gc.skillpoints, gc.kills, gc.level, gc.ultrapoints,
            gc.crownpoints};
}

std::vector<std::uint8_t> write_level_exit_spawn(const LevelExitSpawn& m) {
    ByteBuffer b;
    CoopWriter(b, coop_kind::level_exit_spawn).numeral(m.x).numeral(m.y);
    return copy(b);
}

std::vector<std::uint8_t> write_level_change(const LevelChange& m) {
    ByteBuffer b;
    // rad and kills go as text because they can outgrow a byte; a byte field holding 256 would
    // arrive as 0.
    CoopWriter(b, coop_kind::level_change)
        .byte(m.area)
        .byte(m.subarea)
        .byte(m.hard)
        .byte(m.loops)
        .numeral(m.rad)
        .byte(m.skillpoints)
        .numeral(m.kills)
        .byte(m.level)
        .byte(m.ultrapoints)
        .byte(m.crownpoints);
    return copy(b);
}

LevelExitSpawn LevelExitSpawn::read(CoopReader& r) {
    CoopReader::check(r.kind() == coop_kind::level_exit_spawn, "not a level exit");
    LevelExitSpawn m;
    m.x = r.numeral("x");
    m.y = r.numeral("y");
    // Written as "at most" so that NaN, for which both comparisons are false, is refused as well.
    CoopReader::check(std::fabs(m.x) <= kMaxCoordinate && std::fabs(m.y) <= kMaxCoordinate,
                      "the position is out of range");
    r.end();
    return m;
}

LevelChange LevelChange::read(CoopReader& r) {
    using R = CoopReader;
    R::check(r.kind() == coop_kind::level_change, "not a level change");
    LevelChange m;
    m.area = r.byte("area");
    // A byte can hold 0 to 255 but the area ids have gaps, so a range test would not do.
    R::check(is_area_id(m.area), "area is no area");
    m.subarea = r.byte("subarea");
    R::check(m.subarea <= 3, "subarea is above 3");
    m.hard = r.byte("hard");
    m.loops = r.byte("loops");
    m.rad = r.numeral("rad");
    // Unlike kills, rad may have a fraction.
    R::check(m.rad >= 0, "rad is negative");
    m.skillpoints = r.byte("skillpoints");
    m.kills = r.numeral("kills");
    R::check(m.kills >= 0 && whole(m.kills), "kills is not a count");
    m.level = r.byte("level");
    R::check(m.level >= 1 && m.level <= 10, "level is not 1-10");
    m.ultrapoints = r.byte("ultrapoints");
    R::check(m.ultrapoints <= 1, "ultrapoints is above 1");
    m.crownpoints = r.byte("crownpoints");
    r.end();
    return m;
}

std::optional<LevelExitSpawn> read_level_exit_spawn(World& w, std::span<const std::uint8_t> msg) {
    return read_logged<LevelExitSpawn>(w, msg, "level exit");
}

std::optional<LevelChange> read_level_change(World& w, std::span<const std::uint8_t> msg) {
    return read_logged<LevelChange>(w, msg, "level change");
}

void send_level_exit_spawn(World& w, double x, double y) {
    const auto msg = write_level_exit_spawn({x, y});
    buffer_send(w, msg);
}

void send_level_change(World& w, const GameCont& gc) {
    const auto msg = write_level_change(LevelChange::of(gc));
    buffer_send(w, msg);
}

void receive_level_exit_spawn(World& w, const LevelExitSpawn& m) {
    w.destroy_all(enemy::static_type(), false);
    open_level_exit(w, m.x, m.y);
}

// The counters are set before the restart so that the next level starts from them. Without a
// GameCont they are dropped, but the room still restarts.
void receive_level_change(World& w, const LevelChange& m) {
    if (GameCont* gc = game_cont(w)) {
        gc->area = m.area, gc->subarea = m.subarea, gc->hard = m.hard, gc->loops = m.loops, gc->rad = m.rad;
        gc->skillpoints = m.skillpoints, gc->kills = m.kills, gc->level = m.level;
        gc->ultrapoints = m.ultrapoints, gc->crownpoints = m.crownpoints;
    }
    w.activate_all();
    w.room_restart();
}

} // namespace hvx
