/*
 * Produces one line of advice by repeated random picks. Each pick draws a kind from the slot table
 * and asks that kind's source: lists cached from the JSON file, or a row of the weapon, mutation
 * or crown table. An empty string means the pick had nothing to say, and scrTips then draws again.
 * The draws all come from w.rand, so adding, removing or reordering one changes what that source
 * gives to later callers.
 */
#include "frontend/tips.h"

#include "core/game.h"
#include "engine/gmath.h"
#include "frontend/text_assets.h"
#include "player/player.h"
#include "run/game_cont.h"

#include <array>
#include <map>
#include <vector>

namespace hvx {

namespace {

constexpr const char* kTipFile = "tips.json";
// Far more picks than any run needs: only lists with no line at all (a
// broken tip file and nothing else to say) run out of them.
constexpr int kMaxPicks = 1000;

constexpr std::array<TipKind, 16> kSlots = {
    TipKind::general, TipKind::general,   TipKind::general,   TipKind::general, TipKind::general,  TipKind::general,
    TipKind::general, TipKind::area,      TipKind::area,      TipKind::area,    TipKind::area,     TipKind::character,
    TipKind::character, TipKind::weapon, TipKind::mutation, TipKind::crown,
};

// The tip file's lists, read once per game.
struct TipLists {
    bool read = false;
    std::vector<std::string> general_a, general_a_more, general_b;
    // Keys are the number_text form of an area or race id, the same form pick_keyed looks up.
    std::map<std::string, std::vector<std::string>> area, character, character_late;
};

std::map<std::string, std::vector<std::string>> keyed(const Value& tips, const char* member) {
    std::map<std::string, std::vector<std::string>> out;
    if (!tips.contains(member) || !tips[member].is_object()) return out;
    for (auto it = tips[member].begin(); it != tips[member].end(); ++it) out[it.key()] = text_lines(tips[member], it.key());
    return out;
}

const TipLists& tip_lists(World& w) {
    // The flag is set after the lists are filled. A missing file sets it too, so the empty lists
    // stay for the rest of the game.
    TipLists& t = game(w).part<TipLists>();
    if (t.read) return t;
    const Value& tips = text_asset(w, kTipFile);
    t.general_a = text_lines(tips, "general_a");
    t.general_a_more = text_lines(tips, "general_a_more");
    t.general_b = text_lines(tips, "general_b");
    t.area = keyed(tips, "area");
    t.character = keyed(tips, "character");
    t.character_late = keyed(tips, "character_late");
    t.read = true;
    return t;
}

// The empty test comes first so that no index is drawn from a list without lines.
std::string pick_line(World& w, const std::vector<std::string>& lines) {
    if (lines.empty()) return "";
    return lines[w.rand.pick_index(lines.size())];
}

std::string pick_keyed(World& w, const std::map<std::string, std::vector<std::string>>& lists, double id) {
    const auto it = lists.find(number_text(id));
    return it == lists.end() ? "" : pick_line(w, it->second);
}

std::string general_tip(World& w, const TipLists& t) {
    if (w.rand.pick_index(2) == 1) return pick_line(w, t.general_b);
    // List A has one slot more than it has lines: that slot draws from a
    // further list, most of which is empty on purpose.
    const std::size_t slot = w.rand.pick_index(t.general_a.size() + 1);
    // With 10 lines in list A the slot runs 0-10: 0-9 return a line, 10 goes on to general_a_more.
    if (slot < t.general_a.size()) return t.general_a[slot];
    return pick_line(w, t.general_a_more);
}

std::string mutation_tip(World& w, const GameCont* gc, const Player& p) {
    if (!gc || gc->level <= 1) return "";
    std::vector<double> held;
    for (int id = 0; id <= p.mutations.maxskill; ++id)
        if (skill_get(&gc->skills, id)) held.push_back(id);
    if (held.empty()) return "";
    const auto row = p.mutations.row(held[w.rand.pick_index(held.size())]);
    return row ? std::string(row->skill_tips) : "";
}

} // namespace

TipPick scr_tip_pick(World& w) {
    const TipLists& tips = tip_lists(w);
    TipPick pick{kSlots[w.rand.pick_index(kSlots.size())], ""};
    const Player* p = w.first<Player>();
    // The slot is drawn even with no player. Forcing the kind here is what lets the weapon and
    // mutation cases dereference p.
    if (!p) pick.kind = TipKind::general;
    const GameCont* gc = game_cont(w);
    switch (pick.kind) {
    case TipKind::general: pick.text = general_tip(w, tips); break;
    case TipKind::area:
        if (gc) pick.text = pick_keyed(w, tips.area, gc->area);
        break;
    case TipKind::character:
        if (!gc) break;
        // Below level 10 the one-in-five draw is not made. A late pick without a line stays empty
        // rather than falling back to the ordinary list.
        if (gc->level >= 10 && w.rand.pick_index(5) == 0)
            pick.text = pick_keyed(w, tips.character_late, gc->race);
        else
            pick.text = pick_keyed(w, tips.character, gc->race);
        break;
    case TipKind::weapon:
        if (const WeaponRow* row = p->weapons.row(p->wep)) pick.text = row->wep_text;
        break;
    case TipKind::mutation: pick.text = mutation_tip(w, gc, *p); break;
    case TipKind::crown:
        if (gc)
            if (const auto row = gc->crowns.row(gc->crown)) pick.text = row->crown_tips;
        break;
    }
    return pick;
}

std::string scrTips(World& w) {
    for (int i = 0; i < kMaxPicks; ++i) {
        TipPick pick = scr_tip_pick(w);
        // The text is a member of a local, which a plain return would copy.
        if (!pick.text.empty()) return std::move(pick.text);
    }
    return "";
}

} // namespace hvx
