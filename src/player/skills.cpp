/*
 * Serves mutation rows and keeps the list of taken mutations. scrSkills builds the ability text
 * once from the players in its context, and row lays that text over the constant row 5, so a table
 * goes on describing the players it was built for. skill_set changes the list and keeps
 * patienceskill in step with it.
 */
#include "player/skills.h"

#include "core/localisation.h"
#include "player/races.h"

#include <algorithm>

namespace hvx {

namespace {

constexpr std::string_view kDefaultButt = "UPGRADES YOUR @wSPECIAL ABILITY";

std::string localise(const SkillContext& ctx, std::string_view key) { return loc(ctx.world, key); }

// A player whose character id is broken names nothing rather than failing.
const CharacterRow* race_of(CharacterId race) { return CharacterTable{}.row(race); }

std::string butt_text(const SkillContext& ctx) {
    if (!ctx.run_exists || ctx.player_races.empty()) return std::string(kDefaultButt);
    if (!ctx.networked) {
        // Outside co-op only the last player in the list is named.
        const CharacterRow* r = race_of(ctx.player_races.back());
        return localise(ctx, r ? r->race_butt : std::string_view{});
    }
    // Co-op gives one entry per player: two players yield "NAME - TEXT#NAME - TEXT", with no break
    // before the first.
    std::string out;
    for (std::size_t i = 0; i < ctx.player_races.size(); ++i) {
        const CharacterRow* r = race_of(ctx.player_races[i]);
        if (i > 0) out += '#';
        out += localise(ctx, r ? r->race_name : std::string_view{});
        out += " - ";
        out += localise(ctx, r ? r->race_butt : std::string_view{});
    }
    return out;
}

} // namespace

std::optional<MutationRow> MutationTable::row(MutationId id) const {
    const auto i = id_index(id, 0, skill_count - 1);
    if (!i) return std::nullopt;
    MutationRow r = skill_rows()[*i];
    // The text is a view into this table's own string, so the table must outlive the returned row.
    if (*i == 5) r.skill_text = butt_text_;
    return r;
}

MutationTable scrSkills(const SkillContext& ctx) {
    MutationTable t;
    t.butt_text_ = butt_text(ctx);
    return t;
}

bool SkillList::contains(MutationId id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

bool SkillList::add(MutationId id) {
    if (!id_index(id, 0, skill_count - 1) || contains(id)) return false;
    ids_.push_back(id);
    return true;
}

bool SkillList::remove(MutationId id) {
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    if (it == ids_.end()) return false;
    ids_.erase(it);
    return true;
}

bool skill_get(const SkillList* skills, MutationId id) { return skills && skills->contains(id); }

void skill_set(SkillList& skills, double& patienceskill, MutationId id, bool on, bool placeonpatience) {
    if (on) {
        // A mutation already held makes add fail, which leaves patienceskill as it was.
        if (skills.add(id) && placeonpatience) patienceskill = id;
        return;
    }
    skills.remove(id);
    if (patienceskill == id) patienceskill = 0;
}

} // namespace hvx
