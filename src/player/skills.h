#pragma once
// The mutation table and the run's list of taken mutations. The table is
// built per caller with scrSkills; skill_get and skill_set are the only way
// to read and change the list.
#include "player/ids.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

class World;

struct MutationRow {
    std::string_view skill_name; // upper case; a localisation key
    std::string_view skill_text; // colour codes and "#" breaks kept
    double skill_msnd;           // SoundId of the pick
    std::string_view skill_tips; // loading tip; empty for some
};

// Constant rows by MutationId 0-29. Row 5's text is the fallback used when
// no player's ability can be named.
std::span<const MutationRow> skill_rows();

inline constexpr int skill_count = 30;

// What exists when the table is built: HALVORAX BUTT's text names the
// players' ability upgrades.
struct SkillContext {
    World& world;            // the texts come from its current language table
    bool run_exists = false; // a GameCont
    bool networked = false;  // a CoopController
    std::vector<CharacterId> player_races; // every Player, in instance order
};

class MutationTable {
public:
    // Highest id drawn at random; 29 HEAVY HEART is offered only by its own rule.
    double maxskill = 28;

    // The row as this copy holds it (row 5 with the text built for it), or
    // nothing for an id that names no mutation.
    std::optional<MutationRow> row(MutationId id) const;

private:
    friend MutationTable scrSkills(const SkillContext&);
    // A copy not yet filled by scrSkills holds the fixed text.
    std::string butt_text_{skill_rows()[5].skill_text};
};

MutationTable scrSkills(const SkillContext& ctx);

// Mutations in the order taken, without repeats. GameCont owns one per run.
class SkillList {
public:
    bool contains(MutationId id) const;
    // Appends an id not held yet; false when held already or no mutation id.
    bool add(MutationId id);
    // False when it was not held.
    bool remove(MutationId id);
    void clear() { ids_.clear(); }

    const std::vector<MutationId>& ids() const { return ids_; }
    std::size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }

private:
    std::vector<MutationId> ids_;
};

// Whether the run holds the mutation; skills is null when no run exists.
bool skill_get(const SkillList* skills, MutationId id);

// Takes (on) or drops a mutation. patienceskill is GameCont's; a mutation
// newly taken while the PATIENCE screen places its pick (a LevCont whose
// placeonpatience is 1) becomes it, and dropping that mutation clears it.
void skill_set(SkillList& skills, double& patienceskill, MutationId id, bool on, bool placeonpatience);

} // namespace hvx
