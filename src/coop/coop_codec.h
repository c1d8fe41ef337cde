#pragma once
// The co-op wire: one datagram per message, its kind byte first, then the
// kind's fields with no separators (numbers little-endian). Every kind has
// one writer and one checked reader here; a reader throws CoopError on the
// first field that does not hold, and the receive handler's guard turns that
// into one log line.
#include "engine/data/buffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

// CoopMessageKind (2 and 5 are not assigned).
namespace coop_kind {
inline constexpr std::uint8_t join_request = 1, ping = 3, welcome = 4, coop_options = 6, lobby_announce = 7,
                              game_start = 8, run_restart = 9, player_choice = 10, run_start = 11, enemy_sync = 12,
                              player_input = 13, enemy_query = 14, enemy_list_fix = 15, portal_position = 16,
                              enemy_died = 17, level_exit_spawn = 18, level_change = 19, skill_highlight = 20,
                              skill_chosen = 21, ultra_highlight = 22, ultra_chosen = 23, crown_highlight = 24,
                              crown_chosen = 25, unpause = 26;
} // namespace coop_kind

struct CoopKindRow {
    std::uint8_t kind;
    std::string_view name;
    bool relayed; // the host passes it on to the other clients
};
// nullptr for a byte that names no kind.
const CoopKindRow* coop_kind_row(std::uint8_t kind);
std::span<const CoopKindRow> coop_kind_rows();

struct CoopError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number as text the way every message carries it: whole without a point,
// else two decimals; what is not finite goes as 0.
std::string coop_numeral_text(double v);
// IEEE half precision, rounded to nearest even.
std::uint16_t half_from_double(double v);
double half_to_double(std::uint16_t h);

// Starts a message at the start of `buf` (what was there is written over).
class CoopWriter {
public:
    CoopWriter(ByteBuffer& buf, std::uint8_t kind);
    CoopWriter& byte(double v); // the low 8 bits of the whole part
    CoopWriter& sbyte(double v);
    CoopWriter& word(double v);
    CoopWriter& dword(double v);
    CoopWriter& half(double v);
    CoopWriter& text(std::string_view s);
    CoopWriter& numeral(double v);
    std::span<const std::uint8_t> bytes() const { return buf_.written(); }

private:
    ByteBuffer& buf_;
};

// Reads one datagram's fields in order; throws CoopError naming the field.
class CoopReader {
public:
    static constexpr std::size_t kMaxNumeral = 32;
    explicit CoopReader(std::span<const std::uint8_t> msg) : m_(msg) {}
    std::uint8_t kind();
    double byte(const char* name);
    double sbyte(const char* name);
    double word(const char* name);
    double dword(const char* name);
    double half(const char* name);
    std::string text(const char* name);
    double numeral(const char* name);
    // The rest as one more field: nothing may follow the last.
    void end();
    std::size_t remaining() const { return m_.size() - pos_; }
    std::size_t pos() const { return pos_; }
    [[noreturn]] static void fail(const std::string& why) { throw CoopError(why); }
    static void check(bool holds, const std::string& why) {
        if (!holds) fail(why);
    }

private:
    const std::uint8_t* take(std::size_t n, const char* name);
    std::span<const std::uint8_t> m_;
    std::size_t pos_ = 0;
};

// ---- The kinds' bodies. Each `read` starts after the kind byte.

struct SeedMessage { // RunRestart, RunStart
    double seed = 0;
    static SeedMessage read(CoopReader& r);
};
void write_seed_message(ByteBuffer& buf, std::uint8_t kind, double seed);

struct WelcomeMessage {
    double slot = 0;
    std::string options; // a JSON object
    static WelcomeMessage read(CoopReader& r);
};
void write_welcome(ByteBuffer& buf, double slot, std::string_view options);
std::string read_options_text(CoopReader& r); // CoopOptions' body

struct GameStartMessage {
    std::vector<double> slots; // the joined clients' slots, 1-3 each
    double seed = 0;
    static GameStartMessage read(CoopReader& r);
};
void write_game_start(ByteBuffer& buf, std::span<const double> slots, double seed);

struct PlayerChoiceMessage {
    double index = 0, race = 0, skin = 0, cwep = 0;
    static PlayerChoiceMessage read(CoopReader& r);
};
void write_player_choice(ByteBuffer& buf, const PlayerChoiceMessage& m);

struct EnemyRecord {
    double index = 0, x = 0, y = 0, speed = 0, direction = 0, hp = 0;
    std::array<double, 3> alarms{};
};
struct EnemySyncMessage {
    double ai_seed = 0;
    std::vector<EnemyRecord> records;
    static EnemySyncMessage read(CoopReader& r);
};
// Written in parts: the head, then each record, then nothing (no trailer).
void write_enemy_sync_head(ByteBuffer& buf, double ai_seed, double count);
void write_enemy_record(ByteBuffer& buf, const EnemyRecord& e);

struct PlayerInputMessage {
    double slot = 0, dir_move = 0, dir_fire = 0, moving = 0, gamepad = 0, aimassist = 0;
    std::array<double, 18> buttons{}; // press, release, hold of each input in order
    double crosshair = 0, activeforever = 0;
    double player = -1, x = 0, y = 0, hp = 0, spirit = 0, wep = 0, bwep = 0, curse = 0, bcurse = 0;
    std::array<double, 5> ammo{}; // AmmoType 1-5
    static PlayerInputMessage read(CoopReader& r);
};
void write_player_input(ByteBuffer& buf, const PlayerInputMessage& m);

struct IndexMessage { // EnemyQuery
    double index = 0;
    static IndexMessage read(CoopReader& r);
};
void write_enemy_query(ByteBuffer& buf, double index);

struct EnemyListFixMessage {
    std::string index;
    std::vector<std::string> live; // the keys of the host's list
    static EnemyListFixMessage read(CoopReader& r);
};
void write_enemy_list_fix(ByteBuffer& buf, std::string_view index, std::string_view list_json);

struct PointMessage { // PortalPosition
    double x = 0, y = 0;
    static PointMessage read(CoopReader& r);
};
void write_portal_position(ByteBuffer& buf, double x, double y);

struct EnemyDiedMessage {
    double index = 0, x = 0, y = 0, direction = 0, speed = 0, hp = 0;
    static EnemyDiedMessage read(CoopReader& r);
};
void write_enemy_died_message(ByteBuffer& buf, const EnemyDiedMessage& m);

struct LevelUpMessage { // kinds 20-25
    double player = 0, offer = 0;
    static LevelUpMessage read(CoopReader& r);
};
void write_levelup(ByteBuffer& buf, std::uint8_t kind, double player, double offer);

// Kinds with no body: JoinRequest, Ping, Unpause.
void write_empty(ByteBuffer& buf, std::uint8_t kind);

// A discovery datagram: the host's name when it is a well-formed
// announcement (kind 7, at most 64 bytes), cut to 10 characters.
std::optional<std::string> read_lobby_announce(std::span<const std::uint8_t> msg);
void write_lobby_announce(ByteBuffer& buf, std::string_view name);
// The first 10 characters (not bytes) of a UTF-8 name.
std::string first_characters(std::string_view s, std::size_t n);

} // namespace hvx
