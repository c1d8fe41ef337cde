/*
 * Turns co-op messages into bytes and back. CoopWriter restarts a buffer with the kind byte and
 * appends fields through chained calls; CoopReader walks the same bytes with one position and
 * throws CoopError when a field is cut short or malformed. Nothing on the wire names or marks a
 * field, so each write function and its read must keep the same order and field types. A caller
 * takes kind() first, then the matching read, which finishes with end() to refuse leftover bytes.
 */
#include "coop/coop_codec.h"

#include "engine/gmath.h"
#include "engine/value.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace hvx {

namespace {

using K = CoopKindRow;
// Rows are found by their kind value and not by position, so the unassigned numbers need no filler
// rows.
constexpr K kRows[] = {
    {coop_kind::join_request, "JoinRequest", false},
    {coop_kind::ping, "Ping", false},
    {coop_kind::welcome, "Welcome", false},
    {coop_kind::coop_options, "CoopOptions", true},
    {coop_kind::lobby_announce, "LobbyAnnounce", false},
    {coop_kind::game_start, "GameStart", false},
    {coop_kind::run_restart, "RunRestart", true},
    {coop_kind::player_choice, "PlayerChoice", true},
    {coop_kind::run_start, "RunStart", true},
    {coop_kind::enemy_sync, "EnemySync", false},
    {coop_kind::player_input, "PlayerInput", true},
    {coop_kind::enemy_query, "EnemyQuery", false},
    {coop_kind::enemy_list_fix, "EnemyListFix", false},
    {coop_kind::portal_position, "PortalPosition", true},
    {coop_kind::enemy_died, "EnemyDied", true},
    {coop_kind::level_exit_spawn, "LevelExitSpawn", true},
    {coop_kind::level_change, "LevelChange", true},
    {coop_kind::skill_highlight, "SkillHighlight", true},
    {coop_kind::skill_chosen, "SkillChosen", true},
    {coop_kind::ultra_highlight, "UltraHighlight", true},
    {coop_kind::ultra_chosen, "UltraChosen", true},
    {coop_kind::crown_highlight, "CrownHighlight", true},
    {coop_kind::crown_chosen, "CrownChosen", true},
    {coop_kind::unpause, "Unpause", true},
};

// The whole part as a 64-bit two's-complement value (what is not finite is 0).
std::uint64_t low_bits(double v) {
    if (!std::isfinite(v)) return 0;
    // Flooring goes downwards for negatives: -1.5 becomes -2, whose low byte is 254. A value past
    // the top of a field wraps, so 300 as a byte is 44.
    const double t = std::floor(v);
    // Kept just under the 64-bit limit, because casting a larger double to int64 is undefined.
    if (std::fabs(t) >= 9.2e18) return 0;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(t));
}

// Numerals into fields, in message order.
void numerals(CoopReader& r, std::initializer_list<std::pair<double*, const char*>> fields) {
    for (const auto& [field, name] : fields) *field = r.numeral(name);
}

// Whole numbers of a domain: enemy indexes, slots, counts.
bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }

} // namespace

// A linear search over the table; callers must handle nullptr, since the byte may come straight
// from a message.
const CoopKindRow* coop_kind_row(std::uint8_t kind) {
    for (const K& r : kRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

std::span<const CoopKindRow> coop_kind_rows() { return kRows; }

namespace {
// The numeral's characters into `out` (at least 40 bytes); their count.
// The same text as number_text, without its allocation: a sync writes
// 1,800 of them a frame.
std::size_t numeral_chars(double v, char* out) {
    if (!std::isfinite(v)) v = 0;
    // Callers pass 48 bytes, so there is still room for a terminator after the longest text.
    char* end = out + 40;
    std::to_chars_result r;
    // 5 gives "5", 5.5 gives "5.50" and 2.999 gives "3.00". The 1e18 limit keeps the cast within
    // long long.
    if (v == std::trunc(v) && std::fabs(v) < 1e18)
        r = std::to_chars(out, end, static_cast<long long>(v));
    else
        r = std::to_chars(out, end, v, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - out) : 0;
}
} // namespace

std::string coop_numeral_text(double v) {
    char buf[48];
    return std::string(buf, numeral_chars(v, buf));
}

std::uint16_t half_from_double(double v) {
    const float f = static_cast<float>(v);
    const std::uint32_t b = std::bit_cast<std::uint32_t>(f);
    const std::uint16_t sign = static_cast<std::uint16_t>((b >> 16) & 0x8000u);
    const std::uint32_t exp = (b >> 23) & 0xffu, man = b & 0x7fffffu;
    // Infinity keeps an empty mantissa, while NaN gets a mantissa bit set so it does not turn into
    // infinity.
    if (exp == 0xff) return static_cast<std::uint16_t>(sign | 0x7c00u | (man ? 0x200u : 0));
    // Moves the exponent from the float bias of 127 to the half bias of 15.
    const int e = static_cast<int>(exp) - 127 + 15;
    if (e >= 31) return static_cast<std::uint16_t>(sign | 0x7c00u);
    if (e <= 0) {
        // Below 2^-25, half the smallest subnormal, so it rounds to a zero that keeps its sign.
        if (e < -10) return sign;
        // A subnormal half has no implied leading 1, so the float's own is written out and shifted
        // down with the rest. For 2^-15, e is 0, the shift is 14 and h is 512, which reads back as
        // 512 * 2^-24.
        const std::uint32_t m = man | 0x800000u;
        const int shift = 14 - e;
        std::uint32_t h = m >> shift;
        const std::uint32_t rest = m & ((1u << shift) - 1), halfway = 1u << (shift - 1);
        // Ties go to the even neighbour: an exact half rounds up only when h is odd.
        if (rest > halfway || (rest == halfway && (h & 1))) ++h;
        return static_cast<std::uint16_t>(sign | h);
    }
    // Ten of the 23 mantissa bits are kept and the 13 dropped ones decide the rounding. 1.0 has e
    // = 15 and no mantissa bits, giving 0x3c00.
    std::uint32_t h = (static_cast<std::uint32_t>(e) << 10) | (man >> 13);
    const std::uint32_t rest = man & 0x1fffu;
    if (rest > 0x1000u || (rest == 0x1000u && (h & 1))) ++h; // may carry into the exponent: still right
    return static_cast<std::uint16_t>(sign | h);
}

double half_to_double(std::uint16_t h) {
    const double sign = (h & 0x8000u) ? -1.0 : 1.0;
    const int exp = (h >> 10) & 0x1f, man = h & 0x3ff;
    // Subnormals and both zeros: the mantissa counts steps of 2^-24.
    if (exp == 0) return sign * std::ldexp(man, -24);
    if (exp == 31) return man ? std::nan("") : sign * INFINITY;
    // Adding 1024 restores the implied leading 1: 0x3c00 has exp 15 and man 0, so 1024 * 2^-10 =
    // 1.
    return sign * std::ldexp(man + 1024, exp - 25);
}

// ---------------------------------------------------------------- writer

CoopWriter::CoopWriter(ByteBuffer& buf, std::uint8_t kind) : buf_(buf) {
    // The kind must sit at position 0, so building a second writer on the same buffer starts a new
    // message over the old one.
    buf_.seek(0);
    buf_.write_u8(kind);
}

CoopWriter& CoopWriter::byte(double v) {
    buf_.write_u8(static_cast<std::uint8_t>(low_bits(v)));
    return *this;
}
// Needs no code of its own, since the low byte is two's complement: -1 goes out as 0xff and the
// reader's int8 cast brings it back.
CoopWriter& CoopWriter::sbyte(double v) { return byte(v); }
CoopWriter& CoopWriter::word(double v) {
    buf_.write_u16(static_cast<std::uint16_t>(low_bits(v)));
    return *this;
}
CoopWriter& CoopWriter::dword(double v) {
    buf_.write_u32(static_cast<std::uint32_t>(low_bits(v)));
    return *this;
}
CoopWriter& CoopWriter::half(double v) {
    buf_.write_u16(half_from_double(v));
    return *this;
}
// The reader stops at the first zero byte, so a zero inside s would cut the field short and shift
// all that follows.
CoopWriter& CoopWriter::text(std::string_view s) {
    buf_.write_string(s);
    return *this;
}

CoopWriter& CoopWriter::numeral(double v) {
    char buf[48];
    const std::size_t n = numeral_chars(v, buf);
    // The closing zero gives numerals the same form as text, which lets CoopReader::numeral()
    // build on text().
    buf[n] = 0;
    buf_.write_bytes({reinterpret_cast<const std::uint8_t*>(buf), n + 1});
    return *this;
}

// ---------------------------------------------------------------- reader

const std::uint8_t* CoopReader::take(std::size_t n, const char* name) {
    // Checked before the pointer is formed. The position moves only on success, so it never passes
    // the end of the message.
    if (remaining() < n) fail(std::string(name) + " runs past the end");
    const std::uint8_t* p = m_.data() + pos_;
    pos_ += n;
    return p;
}

std::uint8_t CoopReader::kind() { return *take(1, "the kind"); }
double CoopReader::byte(const char* name) { return *take(1, name); }
double CoopReader::sbyte(const char* name) { return static_cast<std::int8_t>(*take(1, name)); }
double CoopReader::word(const char* name) {
    const std::uint8_t* p = take(2, name);
    // Built byte by byte, low byte first, so the machine's own byte order does not matter: 2 then
    // 1 reads as 258.
    return p[0] | (p[1] << 8);
}
double CoopReader::dword(const char* name) {
    const std::uint8_t* p = take(4, name);
    // Each byte is widened to unsigned before shifting; as an int, a top byte of 128 or more would
    // not fit once shifted by 24.
    return static_cast<double>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}
double CoopReader::half(const char* name) {
    const double v = half_to_double(static_cast<std::uint16_t>(word(name)));
    // The half format can hold infinity and NaN, so these are stopped here before they reach game
    // values.
    check(std::isfinite(v), std::string(name) + " is not finite");
    return v;
}

std::string CoopReader::text(const char* name) {
    const auto rest = m_.subspan(pos_);
    // The search covers just the rest of the message, so text without a terminator fails instead
    // of running on.
    const auto zero = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (zero == rest.end()) fail(std::string(name) + " has no end");
    const auto n = static_cast<std::size_t>(zero - rest.begin());
    std::string s(reinterpret_cast<const char*>(rest.data()), n);
    // Steps over the terminator too, so the next field starts right after it.
    pos_ += n + 1;
    return s;
}

double CoopReader::numeral(const char* name) {
    const std::string s = text(name);
    check(!s.empty() && s.size() <= kMaxNumeral, std::string(name) + " is no numeral");
    double v = 0;
    const char* last = s.data() + s.size();
    const auto r = std::from_chars(s.data(), last, v, std::chars_format::fixed);
    // The whole text must be used up: in fixed format "1e5" stops at the e and is refused.
    // from_chars also accepts "inf" and "nan", hence the finite test.
    check(r.ec == std::errc() && r.ptr == last && std::isfinite(v), std::string(name) + " is no numeral: " + s);
    return v;
}

// Catches a sender whose layout is longer than this reader's, even when each field read so far
// looked valid.
void CoopReader::end() { check(remaining() == 0, "bytes after the last field"); }

// ---------------------------------------------------------------- kinds

void write_empty(ByteBuffer& buf, std::uint8_t kind) { CoopWriter(buf, kind); }

// A seed travels as 32 unsigned bits, so -1 comes back as 4294967295 and fractions are dropped.
void write_seed_message(ByteBuffer& buf, std::uint8_t kind, double seed) { CoopWriter(buf, kind).dword(seed); }
SeedMessage SeedMessage::read(CoopReader& r) {
    SeedMessage m{r.dword("seed")};
    r.end();
    return m;
}

namespace {
// Options are a JSON object; nothing else is taken.
std::string options_text(CoopReader& r, const char* name) {
    std::string s = r.text(name);
    // Parsed only to prove its form; the original text is returned, and the caller parses it again
    // for the values.
    const auto v = value_parse(s);
    CoopReader::check(v && v->is_object(), std::string(name) + " is not a JSON object");
    return s;
}
} // namespace

void write_welcome(ByteBuffer& buf, double slot, std::string_view options) {
    CoopWriter(buf, coop_kind::welcome).byte(slot).text(options);
}
WelcomeMessage WelcomeMessage::read(CoopReader& r) {
    WelcomeMessage m;
    m.slot = r.byte("slot");
    // Stricter than PlayerInput, which also takes slot 0.
    CoopReader::check(m.slot >= 1 && m.slot <= 3, "slot is not 1-3");
    m.options = options_text(r, "options");
    r.end();
    return m;
}
std::string read_options_text(CoopReader& r) {
    std::string s = options_text(r, "options");
    r.end();
    return s;
}

void write_game_start(ByteBuffer& buf, std::span<const double> slots, double seed) {
    // The slots go as JSON array text, for example [1,3], so the list needs no separate count.
    Value a = Value::array();
    for (double s : slots) a.push_back(s);
    CoopWriter(buf, coop_kind::game_start).text(value_dump(a)).dword(seed);
}
GameStartMessage GameStartMessage::read(CoopReader& r) {
    GameStartMessage m;
    const auto v = value_parse(r.text("slots"));
    // An empty list passes. Testing the size first keeps the loop and its duplicate search to
    // three entries.
    CoopReader::check(v && v->is_array() && v->size() <= 3, "slots is not a list of at most three");
    for (const Value& s : *v) {
        CoopReader::check(s.is_number() && whole(s.get<double>()) && s.get<double>() >= 1 && s.get<double>() <= 3,
                          "a slot is not 1-3");
        CoopReader::check(std::find(m.slots.begin(), m.slots.end(), s.get<double>()) == m.slots.end(),
                          "a slot is listed twice");
        m.slots.push_back(s.get<double>());
    }
    m.seed = r.dword("seed");
    r.end();
    return m;
}

void write_player_choice(ByteBuffer& buf, const PlayerChoiceMessage& m) {
    CoopWriter(buf, coop_kind::player_choice).byte(m.index).byte(m.race).byte(m.skin).word(m.cwep);
}
PlayerChoiceMessage PlayerChoiceMessage::read(CoopReader& r) {
    PlayerChoiceMessage m;
    m.index = r.byte("index");
    // Only the field widths bound these values, 0-255 for a byte and 0-65535 for cwep, so the
    // caller must check that they name something real.
    m.race = r.byte("race");
    m.skin = r.byte("skin");
    m.cwep = r.word("cwep");
    r.end();
    return m;
}

// count has to match the number of write_enemy_record() calls that follow; the reader refuses both
// missing and surplus records.
void write_enemy_sync_head(ByteBuffer& buf, double ai_seed, double count) {
    CoopWriter(buf, coop_kind::enemy_sync).word(ai_seed).numeral(count);
}
void write_enemy_record(ByteBuffer& buf, const EnemyRecord& e) {
    char text[48];
    // Written straight to the buffer, because a new CoopWriter would go back to the start and
    // overwrite the head. The order here must match EnemySyncMessage::read.
    for (double v : {e.index, e.x, e.y, e.speed, e.direction, e.hp, e.alarms[0], e.alarms[1], e.alarms[2]}) {
        const std::size_t n = numeral_chars(v, text);
        text[n] = 0;
        buf.write_bytes({reinterpret_cast<const std::uint8_t*>(text), n + 1});
    }
}
EnemySyncMessage EnemySyncMessage::read(CoopReader& r) {
    EnemySyncMessage m;
    m.ai_seed = r.word("ai seed");
    const double count = r.numeral("count");
    // A record is nine numerals of at least two bytes each.
    CoopReader::check(whole(count) && count >= 0 && count <= static_cast<double>(r.remaining() / 18),
                      "count is more than the records that follow");
    m.records.reserve(static_cast<std::size_t>(count));
    for (double i = 0; i < count; ++i) {
        EnemyRecord e;
        numerals(r, {{&e.index, "index"}, {&e.x, "x"}, {&e.y, "y"}, {&e.speed, "speed"},
                     {&e.direction, "direction"}, {&e.hp, "hp"}});
        for (double& a : e.alarms) a = r.numeral("alarm");
        m.records.push_back(e);
    }
    r.end();
    return m;
}

void write_player_input(ByteBuffer& buf, const PlayerInputMessage& m) {
    CoopWriter w(buf, coop_kind::player_input);
    // Angles, positions and weapons go as numerals while flags take one byte each; any change here
    // needs the same change in PlayerInputMessage::read.
    w.byte(m.slot).numeral(m.dir_move).numeral(m.dir_fire).half(m.moving).byte(m.gamepad).byte(m.aimassist);
    for (double b : m.buttons) w.byte(b);
    w.byte(m.crosshair).byte(m.activeforever).sbyte(m.player).numeral(m.x).numeral(m.y).numeral(m.hp);
    w.byte(m.spirit).numeral(m.wep).numeral(m.bwep).byte(m.curse).byte(m.bcurse);
    for (double a : m.ammo) w.numeral(a);
}
PlayerInputMessage PlayerInputMessage::read(CoopReader& r) {
    PlayerInputMessage m;
    m.slot = r.byte("slot");
    CoopReader::check(m.slot <= 3, "slot is not 0-3");
    m.dir_move = r.numeral("dir_move");
    m.dir_fire = r.numeral("dir_fire");
    m.moving = r.half("moving");
    m.gamepad = r.byte("gamepad");
    m.aimassist = r.byte("aimassist");
    // The array's fixed length sets how many bytes are read, so no button count is sent.
    for (double& b : m.buttons) b = r.byte("button");
    m.crosshair = r.byte("crosshair");
    m.activeforever = r.byte("activeforever");
    // Read as signed so that -1, the field's default, survives; as a plain byte it would arrive as
    // 255 and fail the check.
    m.player = r.sbyte("player index");
    CoopReader::check(m.player >= -1 && m.player <= 3, "player index is not -1-3");
    numerals(r, {{&m.x, "x"}, {&m.y, "y"}, {&m.hp, "hp"}});
    m.spirit = r.byte("spirit");
    m.wep = r.numeral("wep");
    m.bwep = r.numeral("bwep");
    m.curse = r.byte("curse");
    m.bcurse = r.byte("bcurse");
    for (double& a : m.ammo) a = r.numeral("ammo");
    r.end();
    return m;
}

// The index goes as a numeral, so it is not held to the range of a byte or word.
void write_enemy_query(ByteBuffer& buf, double index) { CoopWriter(buf, coop_kind::enemy_query).numeral(index); }
IndexMessage IndexMessage::read(CoopReader& r) {
    IndexMessage m{r.numeral("index")};
    r.end();
    return m;
}

void write_enemy_list_fix(ByteBuffer& buf, std::string_view index, std::string_view list_json) {
    CoopWriter(buf, coop_kind::enemy_list_fix).text(index).text(list_json);
}
EnemyListFixMessage EnemyListFixMessage::read(CoopReader& r) {
    EnemyListFixMessage m;
    // Kept as text, as the list's keys are; only its length is checked here, not that it is a
    // number.
    m.index = r.text("index");
    CoopReader::check(m.index.size() <= CoopReader::kMaxNumeral, "index is too long");
    const auto v = value_parse(r.text("enemy list"));
    CoopReader::check(v && v->is_object(), "enemy list is not a JSON object");
    // Only the keys are kept; whatever values the object holds are ignored.
    for (auto it = v->begin(); it != v->end(); ++it) m.live.push_back(it.key());
    r.end();
    return m;
}

void write_portal_position(ByteBuffer& buf, double x, double y) {
    // Numerals carry two decimals, so a coordinate of 10.126 arrives as 10.13.
    CoopWriter(buf, coop_kind::portal_position).numeral(x).numeral(y);
}
PointMessage PointMessage::read(CoopReader& r) {
    PointMessage m;
    numerals(r, {{&m.x, "x"}, {&m.y, "y"}});
    r.end();
    return m;
}

// Direction comes before speed here, the reverse of EnemyRecord, so the two layouts cannot share
// code.
void write_enemy_died_message(ByteBuffer& buf, const EnemyDiedMessage& m) {
    CoopWriter(buf, coop_kind::enemy_died)
        .numeral(m.index)
        .numeral(m.x)
        .numeral(m.y)
        .numeral(m.direction)
        .numeral(m.speed)
        .numeral(m.hp);
}
EnemyDiedMessage EnemyDiedMessage::read(CoopReader& r) {
    EnemyDiedMessage m;
    numerals(r, {{&m.index, "index"}, {&m.x, "x"}, {&m.y, "y"}, {&m.direction, "direction"}, {&m.speed, "speed"},
                 {&m.hp, "hp"}});
    r.end();
    return m;
}

// One body serves the highlight and chosen messages for skills, ultras and crowns; only the kind
// byte tells them apart, so the receiver must keep it.
void write_levelup(ByteBuffer& buf, std::uint8_t kind, double player, double offer) {
    CoopWriter(buf, kind).byte(player).byte(offer);
}
LevelUpMessage LevelUpMessage::read(CoopReader& r) {
    LevelUpMessage m;
    m.player = r.byte("player index");
    m.offer = r.byte("offer");
    r.end();
    return m;
}

std::string first_characters(std::string_view s, std::size_t n) {
    std::size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) ++i;
        ++count;
    }
    return std::string(s.substr(0, i));
}

void write_lobby_announce(ByteBuffer& buf, std::string_view name) {
    // Ten UTF-8 characters take at most 40 bytes; with the kind byte and terminator that is 42,
    // within the reader's limit of 64.
    CoopWriter(buf, coop_kind::lobby_announce).text(first_characters(name, 10));
}

std::optional<std::string> read_lobby_announce(std::span<const std::uint8_t> msg) {
    // Oversized datagrams are dropped before any parsing.
    if (msg.size() > 64) return std::nullopt;
    try {
        CoopReader r(msg);
        if (r.kind() != coop_kind::lobby_announce) return std::nullopt;
        std::string name = r.text("name");
        r.end();
        // Cut again on arrival, since up to 64 bytes can hold a longer name than
        // write_lobby_announce() sends.
        return first_characters(name, 10);
    } catch (const CoopError&) {
        // Malformed input ends as an empty result, so callers need no CoopError handling of their
        // own.
        return std::nullopt;
    }
}

} // namespace hvx
