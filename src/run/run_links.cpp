/*
 * Gives the run flow access by name to controller fields, player fields, object types and sprites,
 * and passes effects on to optional hooks. Lookups that find nothing end in a null pointer, 0,
 * false or -1, and effects without a hook do nothing, so callers can run with parts of the game
 * absent. The player functions build on player_type, which settles which type counts as the
 * player.
 */
#include "run/run_links.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "player/hitme.h"
#include "run/run_globals.h"

namespace hvx {

namespace {
// The controller's field of that name, or nullptr.
double* uber_field(World& w, std::string_view f, int i, int j) {
    // Both uber_get and uber_set go through this one lookup, so a field added here becomes
    // readable and writable together.
    UberCont* uc = uber(w);
    if (!uc) return nullptr;
    auto at = [i](CharArray& a) -> double* {
        // The default index of -1 fails this test, so naming a table without an index yields
        // nothing instead of its first entry.
        return i >= 0 && i < static_cast<int>(a.size()) ? &a[static_cast<std::size_t>(i)] : nullptr;
    };
    if (f == "cgot") return at(uc->cgot);
    if (f == "cskingot") return at(uc->cskingot);
    if (f == "ctot_loop") return at(uc->ctot_loop);
    if (f == "cbst_loop") return at(uc->cbst_loop);
    if (f == "cbst_diff") return at(uc->cbst_diff);
    // The row index is checked before the row is taken, and the column against that row's own
    // size.
    if (f == "crowngot") {
        if (i < 0 || i >= static_cast<int>(uc->crowngot.size())) return nullptr;
        auto& row = uc->crowngot[static_cast<std::size_t>(i)];
        return j >= 0 && j < static_cast<int>(row.size()) ? &row[static_cast<std::size_t>(j)] : nullptr;
    }
    // Single values ignore both indices.
    if (f == "racemax") return &uc->racemax;
    if (f == "hardgot") return &uc->hardgot;
    if (f == "halloween") return &uc->halloween;
    if (f == "daily_run") return &uc->daily_run;
    if (f == "weekly_run") return &uc->weekly_run;
    if (f == "continued_run") return &uc->continued_run;
    if (f == "opt_console") return &uc->opt_console;
    if (f == "paused") return &uc->paused;
    // The loadout tables (race_crown, race_skin) come with the front end.
    return nullptr;
}
} // namespace

// The default of 1 makes a save without this entry count as pending.
bool tutorial_pending(World& w) { return uber(w) && save_get_num(w, "game", "tutorial", 1) != 0; }

double uber_get(World& w, std::string_view field, int i, int j) {
    const double* v = uber_field(w, field, i, j);
    return v ? *v : 0;
}

void uber_set(World& w, std::string_view field, double v, int i, int j) {
    if (double* f = uber_field(w, field, i, j)) *f = v;
}

const TypeInfo* player_type(World& w) {
    auto& l = run_globals(w).links;
    // The result can still be null when no such type is registered, so the callers below test it.
    return l.player_type ? l.player_type : type_named("Player");
}

bool player_exists(World& w) {
    const TypeInfo* t = player_type(w);
    return t && w.count(*t) > 0;
}

std::vector<Instance*> players(World& w) {
    // The pointers are gathered first, so a caller may create or destroy instances while going
    // through them.
    std::vector<Instance*> out;
    if (const TypeInfo* t = player_type(w)) w.with(*t, [&](Instance& p) { out.push_back(&p); });
    return out;
}

Instance* first_player(World& w) {
    const TypeInfo* t = player_type(w);
    return t ? w.nth(*t, 0) : nullptr;
}

double player_get(const Instance& p, std::string_view field) {
    auto& l = run_globals(p).links;
    // A wired hook answers for every field, including hp and max_hp; the fallback below is then
    // not reached.
    if (l.player_get) return l.player_get(p, field);
    if (p.is<hitme>()) {
        const auto& h = static_cast<const hitme&>(p);
        if (field == "hp") return h.hp;
        if (field == "max_hp") return h.max_hp;
    }
    return 0;
}

void player_set(Instance& p, std::string_view field, double v) {
    auto& l = run_globals(p).links;
    // Without a hook the value is dropped, even for hp, which player_get can read.
    if (l.player_set) l.player_set(p, field, v);
}

Instance* local_player(World& w) {
    for (Instance* p : players(w))
        if (player_get(*p, "is_me") == 1) return p;
    return nullptr;
}

void run_popup(World& w, double x, double y, const std::string& text) {
    auto& l = run_globals(w).links;
    if (l.popup) l.popup(x, y, text);
}

void run_achievement(World& w, int id, std::string_view name) {
    auto& l = run_globals(w).links;
    if (l.achievement) l.achievement(id, name);
}

void run_sound(World& w, std::string_view sound) {
    auto& l = run_globals(w).links;
    if (l.sound) l.sound(sound);
}

void run_shake(World& w, double amount) {
    auto& l = run_globals(w).links;
    if (l.shake) l.shake(amount);
}

const TypeInfo* type_named(std::string_view name) { return TypeRegistry::get().find(name); }

bool exists_named(const World& w, std::string_view name) {
    const TypeInfo* t = type_named(name);
    return t && w.count(*t) > 0;
}

Instance* create_named(World& w, std::string_view name, double x, double y) {
    const TypeInfo* t = type_named(name);
    // An unregistered name creates nothing, so the result needs a null check before use.
    return t ? w.create_instance(*t, x, y) : nullptr;
}

void destroy_named(World& w, std::string_view name, bool run_destroy) {
    if (const TypeInfo* t = type_named(name)) w.destroy_all(*t, run_destroy);
}

double sprite_named(const World& w, std::string_view name) {
    // With no sprite table loaded, every name gives -1.
    return w.sprites ? static_cast<double>(w.sprites->find(name)) : -1.0;
}

} // namespace hvx
