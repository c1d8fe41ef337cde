#include "run/snapshot.h"

#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/print.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/data/codec.h"
#include "engine/data/files.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_table.h"
#include "world/drops.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace hvx {

namespace {

constexpr std::size_t kTexts = 6;
// The taken-mutation list as its own text inside text 3.
constexpr std::size_t kMaxSkillsText = 4096;
constexpr double kMaxWhole = 1e15;

std::optional<std::string> path_of(World& w) { return work_file(w, kSnapshotFile); }

bool whole_in(const Value& v, double lo, double hi) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= lo && d <= hi && d == std::floor(d);
}
bool flag(const Value& v) { return whole_in(v, 0, 1); }
bool finite(const Value& v) { return v.is_number() && std::isfinite(v.get<double>()); }
bool ammo_array(const Value& v) {
    if (!v.is_array() || v.size() != 6) return false;
    for (const auto& a : v)
        if (!finite(a) || a.get<double>() < 0) return false;
    return true;
}

// ---------------------------------------------------------------- bytes and texts

using Texts = std::array<std::string, kTexts>;

std::vector<std::uint8_t> pack(const Texts& texts) {
    std::string all;
    for (const auto& t : texts) {
        all += t;
        all.push_back('\0');
    }
    return zlib_compress(as_bytes(all));
}

// The file's six texts, the zero bytes taken off; what follows the sixth
// is ignored.
std::optional<Texts> unpack(World& w, std::string& error) {
    const auto file = path_of(w);
    if (!file || !file_exists(*file)) {
        error = "there is no snapshot";
        return std::nullopt;
    }
    const auto bytes = file_read_bytes(*file, kMaxSnapshotFile);
    if (!bytes) {
        error = "the file cannot be read or is larger than " + std::to_string(kMaxSnapshotFile) + " bytes";
        return std::nullopt;
    }
    if (bytes->empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    const auto raw = zlib_decompress(*bytes, kMaxSnapshotInflated);
    if (!raw) {
        error = "the file is not one whole zlib stream of at most " + std::to_string(kMaxSnapshotInflated) + " bytes";
        return std::nullopt;
    }
    const std::string_view all(reinterpret_cast<const char*>(raw->data()), raw->size());
    Texts texts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kTexts; ++i) {
        const std::size_t end = all.find('\0', at);
        if (end == std::string_view::npos) {
            error = "text " + std::to_string(i + 1) + " of 6 is missing";
            return std::nullopt;
        }
        texts[i] = std::string(all.substr(at, end - at));
        at = end + 1;
    }
    return texts;
}

// ---------------------------------------------------------------- the checked snapshot

// Everything a restore sets, taken from the file and checked.
struct Checked {
    Value header, cont, records, player, carried;
    Value skills = Value::array();
    RngStreams rng;
    double index = 0, is_server = 0, hardmode = 0, time = 0, party_gun_dropped = 0, crownpick = 1;
    double image_speed = 0.4;
};

class Checker {
public:
    explicit Checker(Checked& out) : out_(out) {}

    bool fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
        return false;
    }
    const std::string& why() const { return why_; }

    bool parse(const std::string& text, std::size_t n, Value& v) {
        auto parsed = value_parse(text);
        if (!parsed) return fail("text " + std::to_string(n) + " is not JSON");
        v = std::move(*parsed);
        return true;
    }

    // Exactly these members, each passing its check.
    template <class Check> bool members(const Value& v, const char* what, std::initializer_list<const char*> names,
                                        Check&& check) {
        if (!v.is_object()) return fail(std::string(what) + ": not a record");
        for (const char* n : names)
            if (!v.contains(n)) return fail(std::string(what) + ": no " + n);
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool declared = false;
            for (const char* n : names) declared = declared || it.key() == n;
            if (!declared) return fail(std::string(what) + ": unknown member \"" + it.key() + "\"");
            if (!check(it.key(), it.value())) return fail(std::string(what) + ": " + it.key() + " out of range");
        }
        return true;
    }

    bool header(const Value& h) {
        out_.header = h;
        return members(h, "the header",
                       {"area", "subarea", "loops", "kills", "hardmode", "daily", "weekly", "ammo", "hp", "spirit"},
                       [](const std::string& k, const Value& v) {
                           if (k == "area") return v.is_number() && is_area_id(v.get<double>());
                           if (k == "subarea") return whole_in(v, 0, 3);
                           if (k == "loops" || k == "kills") return whole_in(v, 0, kMaxWhole);
                           if (k == "ammo") return v.is_null() || ammo_array(v);
                           if (k == "hp") return v.is_null() || finite(v);
                           if (k == "spirit") return v.is_null() || flag(v);
                           return flag(v); // hardmode, daily, weekly
                       });
    }

    bool globals(const Value& g) {
        if (!members(g, "the globals",
                     {"rng_state", "index", "seed", "is_server", "custom_seed", "hardmode", "time",
                      "party_gun_dropped", "crownpick"},
                     [](const std::string& k, const Value& v) {
                         if (k == "rng_state" || k == "seed" || k == "custom_seed") return true; // below
                         if (k == "index") return whole_in(v, 0, 3);
                         if (k == "time") return finite(v);
                         if (k == "crownpick") return whole_in(v, 0, 13);
                         return flag(v);
                     }))
            return false;
        if (!out_.rng.restore(g["rng_state"], g["seed"], g["custom_seed"]))
            return fail("the globals: rng_state, seed or custom_seed out of range");
        out_.index = g["index"].get<double>();
        out_.is_server = g["is_server"].get<double>();
        out_.hardmode = g["hardmode"].get<double>();
        out_.time = g["time"].get<double>();
        out_.party_gun_dropped = g["party_gun_dropped"].get<double>();
        out_.crownpick = g["crownpick"].get<double>();
        return true;
    }

    bool cont(const Value& c) {
        if (!c.is_object()) return fail("the run state: not a record");
        out_.cont = c;
        if (c.contains("skills")) {
            const Value& s = c["skills"];
            std::optional<Value> list;
            if (s.is_string() && s.get_ref<const std::string&>().size() <= kMaxSkillsText)
                list = value_parse(s.get_ref<const std::string&>());
            if (!list || !list->is_array()) return fail("the run state: skills is not a list text");
            out_.skills = *list;
            out_.cont["skills"] = *list;
        }
        if (!through_table(GameCont::static_type(), out_.cont, "the run state")) return false;
        GameCont scratch;
        fields_read(scratch, out_.cont, "the run state");
        // The route map reads as many entries as the count says.
        const std::size_t n = scratch.waypnt.size();
        if (scratch.waysub.size() != n || scratch.waylps.size() != n || scratch.waypoints >= static_cast<double>(n))
            return fail("the run state: the route does not hold its waypoints");
        return true;
    }

    bool records(const Value& r) {
        if (!r.is_object() || r.size() > 4) return fail("the player records are not a record of at most 4");
        out_.records = Value::object();
        for (auto it = r.begin(); it != r.end(); ++it) {
            const std::string& key = it.key();
            if (key.size() != 1 || key[0] < '0' || key[0] > '3') return fail("player record \"" + key + "\" is no slot");
            const std::string what = "player record " + key;
            if (!record_fields(it.value(), what, key[0] - '0')) return false;
            out_.records[key] = it.value();
        }
        return true;
    }

    bool player(const Value& p) {
        if (!p.is_object()) return fail("the local player: not a record");
        out_.player = p;
        if (p.contains("image_speed")) {
            const Value& s = p["image_speed"];
            if (!finite(s) || std::fabs(s.get<double>()) > 100) return fail("the local player: image_speed out of range");
            out_.image_speed = s.get<double>();
            out_.player.erase("image_speed");
        }
        return through_table(Player::static_type(), out_.player, "the local player");
    }

    bool carried(const Value& c) {
        if (!c.is_array() || c.size() > kMaxCarriedWeapons)
            return fail("the carried weapons are not a list of at most " + std::to_string(kMaxCarriedWeapons));
        for (const auto& id : c)
            if (!whole_in(id, 0, 255) || !weapon_exists(id.get<double>())) return fail("a carried weapon is no weapon");
        out_.carried = c;
        return true;
    }

private:
    // Every member through the type's field table, set on an instance
    // outside the world: what it refuses, a restore would refuse.
    bool through_table(const TypeInfo& type, const Value& v, const char* what) {
        const auto refused = fields_refusal(type, v);
        return !refused || fail(std::string(what) + ": " + *refused + " unknown or out of range");
    }

    // A PlayerInstance: its index is its key; the other members may be
    // missing (the record's defaults hold) but not unknown.
    bool record_fields(const Value& rec, const std::string& what, double slot) {
        static constexpr const char* kNames[] = {"index", "race", "skin", "cwep", "hp", "randchar"};
        if (!rec.is_object()) return fail(what + ": not a record");
        if (!rec.contains("index")) return fail(what + ": no index");
        for (auto it = rec.begin(); it != rec.end(); ++it) {
            const std::string& k = it.key();
            const Value& v = it.value();
            bool declared = false;
            for (const char* n : kNames) declared = declared || k == n;
            if (!declared) return fail(what + ": unknown member \"" + k + "\"");
            const bool ok = k == "index"  ? whole_in(v, slot, slot)
                            : k == "race" ? whole_in(v, 0, 15)
                            : k == "cwep" ? v.is_number() && is_start_weapon(v.get<double>())
                            : k == "hp"   ? finite(v)
                                          : flag(v); // skin, randchar
            if (!ok) return fail(what + ": " + k + " out of range");
        }
        return true;
    }

    Checked& out_;
    std::string why_;
};

// Reads the file and checks all six texts.
bool read_checked(World& w, Checked& out, std::string& error) {
    const auto texts = unpack(w, error);
    if (!texts) return false;
    Checker c(out);
    std::array<Value, kTexts> v;
    for (std::size_t i = 0; i < kTexts; ++i)
        if (!c.parse((*texts)[i], i + 1, v[i])) {
            error = c.why();
            return false;
        }
    const bool ok = c.header(v[0]) && c.globals(v[1]) && c.cont(v[2]) && c.records(v[3]) && c.player(v[4]) &&
                    c.carried(v[5]);
    if (!ok) error = c.why();
    return ok;
}


// The header's health, ammunition and spirit win over text 5.
void header_into(const Value& header, Value& player) {
    for (const char* k : {"hp", "ammo", "spirit"})
        if (!header[k].is_null()) player[k] = header[k];
}

// The header's share of the local player; null without one.
Value player_values(const Player* me) {
    Value v = Value::object();
    v["ammo"] = nullptr, v["hp"] = nullptr, v["spirit"] = nullptr;
    if (me) {
        Value ammo = Value::array();
        for (double a : me->ammo) ammo.push_back(a);
        v["ammo"] = ammo;
        v["hp"] = me->hp;
        v["spirit"] = me->spirit;
    }
    return v;
}

Value header_of(World& w, const GameCont& gc, const Player* me) {
    const UberCont* uc = uber(w);
    Value h = Value::object();
    h["area"] = gc.area;
    h["subarea"] = gc.subarea;
    h["loops"] = gc.loops;
    h["kills"] = gc.kills;
    h["hardmode"] = run_globals(w).hardmode;
    h["daily"] = uc ? uc->daily_run : 0;
    h["weekly"] = uc ? uc->weekly_run : 0;
    h.update(player_values(me));
    return h;
}

Value globals_of(World& w) {
    Game& g = game(w);
    Value v = Value::object();
    v["rng_state"] = g.rng.rng_state_value();
    v["index"] = g.load.index;
    v["seed"] = g.rng.seed();
    v["is_server"] = g.is_server;
    v["custom_seed"] = g.rng.custom_seed() ? 1 : 0;
    v["hardmode"] = run_globals(w).hardmode;
    v["time"] = g.time;
    v["party_gun_dropped"] = drop_globals(w).party_gun_dropped;
    v["crownpick"] = g.crownpick;
    return v;
}

// The weapons riding through the portal: the persistent pickups.
Value carried_of(World& w) {
    Value v = Value::array();
    for (Instance* i : w.snapshot(WepPickup::static_type()))
        if (i->exists() && i->persistent) v.push_back(static_cast<WepPickup*>(i)->wep);
    return v;
}

// A weapon that rode through the portal: hidden and out of reach until the
// generator gives it back at the spawn point.
void carried_weapon(World& w, double wep) {
    WepPickup* pick = w.create<WepPickup>(kSpawnX, kSpawnY);
    pick->set_weapon(wep);
    pick->ammo = 0;
    pick->image_angle = w.rand.random(360);
    pick->mask_index = sprite_named(w, "mskNone");
    pick->persistent = true;
    pick->visible = false;
}

// A restored player reads its tables from itself, as a spawned one does.
void player_tables(World& w, Player& p, const GameCont& gc) {
    const CharacterId race[] = {p.race};
    p.races = scrRaces();
    p.weapons = scrWeapons(race, skill_get(&gc.skills, mutation::back_muscle));
    p.crowns = scrCrowns(w.rand);
    p.ultras = scrUltras();
    p.mutations = scrSkills({w, true, w.exists<CoopController>(), {p.race}});
}

} // namespace

// ---------------------------------------------------------------- writers

void scrGameSave(World& w) {
    GameCont* gc = game_cont(w);
    if (!gc) return;
    const UberCont* uc = uber(w);
    Player* me = find_local_player(w);
    Value cont = fields_write(*gc);
    cont["skills"] = value_dump(cont["skills"]);
    Value player = Value::object();
    if (me) {
        player = fields_write(*me);
        player["image_speed"] = me->image_speed;
    }
    const Texts texts = {value_dump(header_of(w, *gc, me)),
                         value_dump(globals_of(w)),
                         value_dump(cont),
                         value_dump(uc ? uc->playerinstances : Value::object()),
                         value_dump(player),
                         value_dump(carried_of(w))};
    // Written whole or not at all; a failed write keeps the last snapshot.
    if (const auto path = path_of(w)) file_write_bytes(*path, pack(texts));
}

void scrGameSaveInfo(World& w) {
    const auto path = path_of(w);
    if (!path || !file_exists(*path)) return;
    Player* me = find_local_player(w);
    if (!me) return;
    Instance* caller = me;
    std::string error;
    auto texts = unpack(w, error);
    Checked checked;
    Checker c(checked);
    Value header;
    if (!texts || !c.parse((*texts)[0], 1, header) || !c.header(header)) {
        print_error(*caller, "Failed to lower the gamestate header:\n" + (texts ? c.why() : error), true);
        return;
    }
    // A header written without a player takes the player's values.
    const Value live = player_values(me);
    bool lower = false;
    for (const char* k : {"hp", "ammo", "spirit"})
        if (header[k].is_null()) header[k] = live[k], lower = true;
    if (me->hp < header["hp"].get<double>()) header["hp"] = me->hp, lower = true;
    for (std::size_t i = 0; i < me->ammo.size(); ++i)
        if (me->ammo[i] < header["ammo"][i].get<double>()) header["ammo"][i] = me->ammo[i], lower = true;
    if (me->spirit == 0 && header["spirit"] != 0) header["spirit"] = 0, lower = true;
    // Nothing lower: the file stays as it is.
    if (!lower) return;
    (*texts)[0] = value_dump(header);
    file_write_bytes(*path, pack(*texts));
}

// ---------------------------------------------------------------- readers

bool scrGameReadPreview(World& w, SnapshotPreview& out, std::string& error) {
    Checked c;
    if (!read_checked(w, c, error)) return false;
    out.header = c.header;
    out.cont = c.cont;
    out.cont["skills"] = value_dump(c.skills);
    out.records = c.records;
    out.player = c.player;
    header_into(c.header, out.player);
    out.skills = c.skills;
    return true;
}

bool scrGameLoad(World& w) {
    GameCont* gc = game_cont(w);
    Player* p = w.first<Player>();
    Instance* caller = gc ? static_cast<Instance*>(gc) : p;
    Checked c;
    std::string error;
    if (!gc || !p) error = "there is no run to restore into";
    if (!gc || !p || !read_checked(w, c, error)) {
        if (!caller) caller = uber(w);
        if (caller) print_error(*caller, "Failed to load gamestate:\n" + error, true);
        return false;
    }
    Game& g = game(w);
    if (UberCont* uc = uber(w)) {
        uc->daily_run = c.header["daily"].get<double>();
        uc->weekly_run = c.header["weekly"].get<double>();
        uc->playerinstances = c.records;
    }
    g.rng = c.rng;
    g.load.index = c.index;
    g.is_server = c.is_server;
    run_globals(w).hardmode = c.hardmode;
    g.time = c.time;
    drop_globals(w).party_gun_dropped = c.party_gun_dropped;
    g.crownpick = c.crownpick;
    fields_read(*gc, c.cont, "the run snapshot");
    Value player = c.player;
    header_into(c.header, player);
    fields_read(*p, player, "the run snapshot");
    p->image_speed = c.image_speed;
    g._KeyCont.players = 1;
    player_tables(w, *p, *gc);
    for (const auto& id : c.carried) carried_weapon(w, id.get<double>());
    g.rng.rng_reset(gc->area, gc->subarea, gc->loops);
    return true;
}

void quarantine_snapshot(World& w) {
    const auto kept = work_file(w, kSnapshotQuarantine);
    const auto path = path_of(w);
    if (!kept || !path) return;
    file_delete(*kept);
    file_move(*path, *kept);
}

void snapshot_delete(World& w) {
    if (const auto path = path_of(w); path && file_exists(*path)) file_delete(*path);
}

} // namespace hvx
