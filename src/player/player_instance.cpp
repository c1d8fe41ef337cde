/*
 * Converts a player's choices between three forms: the PlayerInstance struct, a Value object held
 * in UberCont.playerinstances, and the bytes of a co-op message. The playerinstance functions go
 * through to_value and from_value, so a record is checked again at each lookup and the caller gets
 * a copy; a change reaches the store through playerinstance_set. Both readers, from_value and
 * read, use is_start_weapon to judge cwep. Without an UberCont, lookups give nothing and stores
 * and removals do nothing.
 */
#include "player/player_instance.h"
#include "weapons/weapon_names.h"

#include "core/print.h"
#include "core/uber_cont.h"
#include "engine/gmath.h"
#include "engine/log.h"
#include "player/ids.h"
#include "weapons/weapon_table.h"

#include <algorithm>

namespace hvx {

namespace {

bool whole_in(double v, double lo, double hi) { return id_index(v, static_cast<int>(lo), static_cast<int>(hi)).has_value(); }

std::string key_of(double index) { return number_text(index); }

} // namespace

bool is_start_weapon(double cwep) {
    // The golden frog pistol is accepted by its id alone, without the range test or the weapon
    // table.
    return cwep == weapon::golden_frog_pistol || (whole_in(cwep, 0, 254) && weapon_exists(cwep));
}

Value PlayerInstance::to_value() const {
    return Value{{"index", index}, {"race", race}, {"skin", skin}, {"cwep", cwep}, {"hp", hp}, {"randchar", randchar}};
}

std::optional<PlayerInstance> PlayerInstance::from_value(const Value& v) {
    if (!v.is_object()) return std::nullopt;
    // Absent fields keep the constructor's defaults: {"index": 2} alone gives race 1, skin 0, cwep
    // 1 and hp 1 before the final check.
    PlayerInstance r;
    auto num = [&](const char* name, double& out, double lo, double hi) {
        if (!v.contains(name)) return true; // the default stands
        const Value& f = v[name];
        if (!f.is_number()) return false;
        const double d = f.get<double>();
        // NaN compares false with both bounds and would pass them, so the finite test is needed as
        // well.
        if (!std::isfinite(d) || d < lo || d > hi) return false;
        out = d;
        return true;
    };
    const bool ok = num("index", r.index, 0, 3) && num("race", r.race, 0, 15) && num("skin", r.skin, 0, 1) &&
                    num("cwep", r.cwep, 0, weapon::golden_frog_pistol) && num("hp", r.hp, -1e300, 1e300) &&
                    num("randchar", r.randchar, 0, 1);
    if (!ok || !whole_in(r.index, 0, 3) || !whole_in(r.race, 0, 15) || !is_start_weapon(r.cwep)) return std::nullopt;
    return r;
}

ByteBuffer& PlayerInstance::write(ByteBuffer& buffer) const {
    // hp and randchar are not sent, so the receiver's own values stay as they were.
    buffer.write_u8(static_cast<std::uint8_t>(index));
    buffer.write_u8(static_cast<std::uint8_t>(race));
    buffer.write_u8(static_cast<std::uint8_t>(skin));
    buffer.write_u16(static_cast<std::uint16_t>(cwep));
    return buffer;
}

bool PlayerInstance::read(ByteBuffer& buffer) {
    const auto r = buffer.read_u8();
    // Each read runs only if the one before it gave a value, so testing w alone covers all three.
    const auto s = r ? buffer.read_u8() : std::nullopt;
    const auto w = s ? buffer.read_u16() : std::nullopt;
    // A peer's choice indexes the character tables: one that names no
    // character, skin or weapon is dropped.
    if (!w || *r > 15 || *s > 1 || !is_start_weapon(*w)) {
        log_warn("player choice dropped: not a character, skin and start weapon");
        return false;
    }
    race = *r, skin = *s, cwep = *w;
    return true;
}

std::optional<PlayerInstance> playerinstance_get(World& world, double index) {
    const UberCont* uc = uber(world);
    if (!uc || !uc->playerinstances.is_object()) return std::nullopt;
    const std::string key = key_of(index);
    if (!uc->playerinstances.contains(key)) return std::nullopt;
    return PlayerInstance::from_value(uc->playerinstances[key]);
}

void playerinstance_set(World& world, const PlayerInstance& record) {
    UberCont* uc = uber(world);
    if (!uc) return;
    if (!uc->playerinstances.is_object()) uc->playerinstances = Value::object();
    uc->playerinstances[key_of(record.index)] = record.to_value();
}

void playerinstance_remove(World& world, double index) {
    UberCont* uc = uber(world);
    if (!uc || !uc->playerinstances.is_object()) return;
    uc->playerinstances.erase(key_of(index));
    log_info("Removed playerinstace. list: " + value_dump(uc->playerinstances));
}

std::vector<PlayerInstance> playerinstances(World& world) {
    std::vector<PlayerInstance> out;
    // Asks for the keys 0 to 3 in turn instead of walking the stored object, which fixes the
    // order; a record that from_value refuses is skipped.
    for (double i = 0; i < 4; ++i)
        if (auto r = playerinstance_get(world, i)) out.push_back(*r);
    return out;
}

} // namespace hvx
