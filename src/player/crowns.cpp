/*
 * Looks up crown rows by id, returning a copy so that the drawn tip can replace the default
 * without touching the shared table.
 */
#include "player/crowns.h"

#include "engine/random.h"

namespace hvx {

std::optional<CrownRow> CrownTable::row(CrownId id) const {
    const auto i = id_index(id, 0, crown_count - 1);
    if (!i) return std::nullopt;
    CrownRow r = crown_rows()[*i];
    if (alt_tip_[*i]) r.crown_tips = r.crown_tips_alt;
    return r;
}

CrownTable scrCrowns(RuntimeRandom& rand) {
    CrownTable t;
    // The order of ids fixes which random draw belongs to which crown.
    for (int id : {2, 7, 10}) t.alt_tip_[id] = rand.pick_index(2) == 1;
    return t;
}

} // namespace hvx
