#include "run/exit_messages.h"

#include "coop/buffer_send.h"
#include "core/areas.h"
#include "core/print.h"
#include "enemies/enemy.h"
#include "run/game_cont.h"
#include "run/portal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace hvx {

namespace {

// Longest number text a peer may send: more is no number we write.
constexpr std::size_t kMaxNumberText = 32;
// How far from the level's grid an exit may open.
constexpr double kMaxCoordinate = 1e7;

void put_byte(std::vector<std::uint8_t>& out, double v) {
    const double c = std::isfinite(v) ? std::fmin(std::fmax(std::floor(v), 0.0), 255.0) : 0.0;
    out.push_back(static_cast<std::uint8_t>(c));
}

void put_text(std::vector<std::uint8_t>& out, double v) {
    char buf[kMaxNumberText];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::isfinite(v) ? v : 0.0);
    out.insert(out.end(), buf, r.ptr);
    out.push_back(0);
}

// Reads the fields in order; the first failure keeps its reason.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> m) : m_(m) {}

    bool byte(double& v, const char* name) {
        if (!ok()) return false;
        if (pos_ >= m_.size()) return fail(std::string(name) + " is missing");
        v = m_[pos_++];
        return true;
    }
    bool text(double& v, const char* name) {
        if (!ok()) return false;
        const auto rest = m_.subspan(pos_);
        const std::size_t end = pos_ + static_cast<std::size_t>(std::find(rest.begin(), rest.end(), 0) - rest.begin());
        if (end >= m_.size()) return fail(std::string(name) + " does not end inside the message");
        if (end - pos_ > kMaxNumberText) return fail(std::string(name) + " is too long");
        const char* first = reinterpret_cast<const char*>(m_.data() + pos_);
        const char* last = reinterpret_cast<const char*>(m_.data() + end);
        const auto r = std::from_chars(first, last, v);
        if (first == last || r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
            return fail(std::string(name) + " is not a number");
        pos_ = end + 1;
        return true;
    }
    bool check(bool holds, const std::string& why) { return ok() && (holds || fail(why)); }
    // Nothing may follow the last field.
    bool done() { return check(pos_ == m_.size(), "bytes after the last field"); }
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    bool fail(std::string why) {
        why_ = std::move(why);
        return false;
    }
    std::span<const std::uint8_t> m_;
    std::size_t pos_ = 0;
    std::string why_;
};

bool whole(double v) { return v == std::floor(v); }

template <class T> std::optional<T> finish(World& w, Reader& r, const T& m, const char* kind) {
    if (r.done()) return m;
    print(w, std::string("Dropped a co-op ") + kind + " message: " + r.why());
    return std::nullopt;
}

} // namespace

LevelChange LevelChange::of(const GameCont& gc) {
    return {gc.area, gc.subarea, gc.hard, gc.loops, gc.rad, gc.skillpoints, gc.kills, gc.level, gc.ultrapoints,
            gc.crownpoints};
}

std::vector<std::uint8_t> write_level_exit_spawn(const LevelExitSpawn& m) {
    std::vector<std::uint8_t> out{coop_kind::level_exit_spawn};
    put_text(out, m.x);
    put_text(out, m.y);
    return out;
}

std::vector<std::uint8_t> write_level_change(const LevelChange& m) {
    std::vector<std::uint8_t> out{coop_kind::level_change};
    put_byte(out, m.area);
    put_byte(out, m.subarea);
    put_byte(out, m.hard);
    put_byte(out, m.loops);
    put_text(out, m.rad);
    put_byte(out, m.skillpoints);
    put_text(out, m.kills);
    put_byte(out, m.level);
    put_byte(out, m.ultrapoints);
    put_byte(out, m.crownpoints);
    return out;
}

std::optional<LevelExitSpawn> read_level_exit_spawn(World& w, std::span<const std::uint8_t> msg) {
    Reader r(msg);
    LevelExitSpawn m;
    double kind = 0;
    r.byte(kind, "kind") && r.check(kind == coop_kind::level_exit_spawn, "not a level exit") && r.text(m.x, "x") &&
        r.text(m.y, "y") &&
        r.check(std::fabs(m.x) <= kMaxCoordinate && std::fabs(m.y) <= kMaxCoordinate, "the position is out of range");
    return finish(w, r, m, "level exit");
}

std::optional<LevelChange> read_level_change(World& w, std::span<const std::uint8_t> msg) {
    Reader r(msg);
    LevelChange m;
    double kind = 0;
    r.byte(kind, "kind") && r.check(kind == coop_kind::level_change, "not a level change") &&
        r.byte(m.area, "area") && r.check(is_area_id(m.area), "area is no area") && r.byte(m.subarea, "subarea") &&
        r.check(m.subarea <= 3, "subarea is above 3") && r.byte(m.hard, "hard") && r.byte(m.loops, "loops") &&
        r.text(m.rad, "rad") && r.check(m.rad >= 0, "rad is negative") && r.byte(m.skillpoints, "skillpoints") &&
        r.text(m.kills, "kills") && r.check(m.kills >= 0 && whole(m.kills), "kills is not a count") &&
        r.byte(m.level, "level") && r.check(m.level >= 1 && m.level <= 10, "level is not 1-10") &&
        r.byte(m.ultrapoints, "ultrapoints") && r.check(m.ultrapoints <= 1, "ultrapoints is above 1") &&
        r.byte(m.crownpoints, "crownpoints");
    return finish(w, r, m, "level change");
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
