#include "app/coverage.h"

#include "bosses/bosses.h"
#include "enemies/enemy.h"
#include "engine/types.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "weapons/weapon_table.h"
#include "world/chest_base.h"
#include "world/rad_chest.h"

#include <algorithm>

namespace hvx {

namespace {

// Every registered kind under the base, the base itself and the named bases left out.
std::vector<const TypeInfo*> kinds_under(const TypeInfo& base, const std::vector<const TypeInfo*>& skip = {}) {
    std::vector<const TypeInfo*> out;
    const TypeRegistry& reg = TypeRegistry::get();
    for (int i = 0; i < reg.count(); ++i) {
        const TypeInfo* t = reg.by_id(i);
        if (!t || t == &base || !t->is_a(base)) continue;
        if (std::find(skip.begin(), skip.end(), t) != skip.end()) continue;
        out.push_back(t);
    }
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

long count_of(const std::map<const TypeInfo*, long>& m, const TypeInfo* t) {
    const auto it = m.find(t);
    return it == m.end() ? 0 : it->second;
}

} // namespace

void Coverage::observe(World& w) {
    GameCont* gc = game_cont(w);
    // Generation makes and replaces kinds before anybody could meet them, and a
    // room change takes away what stood there: neither is a kill or an opening.
    if (!gc || w.exists<GenCont>()) {
        alive_.clear(), met_ids_.clear();
        return;
    }
    const double key = gc->loops * 10000 + gc->area * 10 + gc->subarea;
    const bool same_level = key == level_key_ && gc->id == run_;
    if (!same_level) alive_.clear(), met_ids_.clear();
    if (!find_local_player(w)) {
        // Between runs nothing is met; what stands is not counted twice.
        if (!same_level) level_key_ = -1;
        return;
    }
    if (!same_level) {
        ++levels_[gc->area];
        level_key_ = key, run_ = gc->id;
    }

    std::map<InstId, Seen> now;
    auto look = [&](Instance& i, bool chest) {
        const TypeInfo* t = &i.object_type();
        // One that turns into another kind and back (a raven taking off) is met once as each.
        if (met_ids_.insert({i.id, t}).second) ++met_[t];
        now[i.id] = {t, chest};
    };
    w.with<enemy>([&](enemy& e) { look(e, false); });
    w.with<chestprop>([&](chestprop& c) { look(c, true); });
    w.with<RadChest>([&](RadChest& c) { look(c, true); });
    for (const auto& [id, seen] : alive_) {
        if (now.count(id)) continue;
        // Still there in another form (a raven aloft, a hunter in flight): it dies as what it was.
        if (const Instance* i = w.find(id); i && i->exists()) now[id] = seen;
        else ++(seen.chest ? opened_ : killed_)[seen.type];
    }
    alive_ = std::move(now);

    w.with<Player>([&](Player& p) {
        Hands& h = hands_[p.id];
        // A shot sets the reload; it only counts down otherwise.
        if (p.reload > h.reload + 0.5) ++fired_[p.wep];
        if (p.breload > h.breload + 0.5) ++fired_[p.bwep];
        h.reload = p.reload, h.breload = p.breload;
    });
}

std::vector<std::string> Coverage::lines() const {
    std::vector<std::string> out;
    auto line = [&](const std::string& s) { out.push_back("coverage: " + s); };
    for (double a : {0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103, 104, 105, 106, 107}) {
        const auto it = levels_.find(a);
        line("area " + std::to_string(static_cast<int>(a)) + " levels " +
             std::to_string(it == levels_.end() ? 0 : it->second));
    }
    const TypeInfo& boss = boss_enemy::static_type();
    for (const TypeInfo* t : kinds_under(enemy::static_type(), {&boss}))
        line(std::string(t->is_a(boss) ? "boss " : "enemy ") + t->name + " met " + std::to_string(count_of(met_, t)) +
             " killed " + std::to_string(count_of(killed_, t)));
    std::vector<const TypeInfo*> chests = kinds_under(chestprop::static_type());
    chests.push_back(&RadChest::static_type());
    for (const TypeInfo* t : kinds_under(RadChest::static_type())) chests.push_back(t);
    for (const TypeInfo* t : chests)
        line("chest " + t->name + " opened " + std::to_string(count_of(opened_, t)));
    for (const WeaponRow& r : weapon_rows()) {
        if (r.id == 0) continue; // the empty hand
        const auto it = fired_.find(r.id);
        line("weapon " + std::to_string(static_cast<int>(r.id)) + " fired " +
             std::to_string(it == fired_.end() ? 0 : it->second) + " " + std::string(r.wep_name));
    }
    return out;
}

} // namespace hvx
