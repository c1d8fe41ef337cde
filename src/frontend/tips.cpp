#include "frontend/tips.h"

#include "engine/gmath.h"
#include "frontend/text_assets.h"
#include "player/player.h"
#include "run/game_cont.h"

#include <array>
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

std::string pick_line(World& w, const std::vector<std::string>& lines) {
    if (lines.empty()) return "";
    return lines[w.rand.pick_index(lines.size())];
}

std::vector<std::string> keyed_lines(const Value& tips, const char* member, double id) {
    if (!tips.contains(member)) return {};
    return text_lines(tips[member], number_text(id));
}

std::string general_tip(World& w, const Value& tips) {
    if (w.rand.pick_index(2) == 1) return pick_line(w, text_lines(tips, "general_b"));
    // List A has one slot more than it has lines: that slot draws from a
    // further list, most of which is empty on purpose.
    const std::vector<std::string> a = text_lines(tips, "general_a");
    const std::size_t slot = w.rand.pick_index(a.size() + 1);
    if (slot < a.size()) return a[slot];
    return pick_line(w, text_lines(tips, "general_a_more"));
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
    const Value& tips = text_asset(w, kTipFile);
    TipPick pick{kSlots[w.rand.pick_index(kSlots.size())], ""};
    const Player* p = w.first<Player>();
    if (!p) pick.kind = TipKind::general;
    const GameCont* gc = game_cont(w);
    switch (pick.kind) {
    case TipKind::general: pick.text = general_tip(w, tips); break;
    case TipKind::area:
        if (gc) pick.text = pick_line(w, keyed_lines(tips, "area", gc->area));
        break;
    case TipKind::character:
        if (!gc) break;
        if (gc->level >= 10 && w.rand.pick_index(5) == 0)
            pick.text = pick_line(w, keyed_lines(tips, "character_late", gc->race));
        else
            pick.text = pick_line(w, keyed_lines(tips, "character", gc->race));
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
        if (!pick.text.empty()) return std::move(pick.text);
    }
    return "";
}

} // namespace hvx
