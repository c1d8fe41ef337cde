#include "app/bot_choice.h"

#include "player/player.h"
#include "run/game_cont.h"
#include "weapons/weapon_table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace hvx {

namespace {

// Health and ammunition first: a robot neither dodges nor aims well.
constexpr std::array<MutationId, 29> kMutations{
    mutation::rhino_skin,     mutation::strong_spirit,  mutation::plutonium_hunger, mutation::bloodlust,
    mutation::second_stomach, mutation::lucky_shot,     mutation::rabbit_paw,       mutation::back_muscle,
    mutation::eagle_eyes,     mutation::recycle_glands, mutation::scarier_face,     mutation::euphoria,
    mutation::boiling_veins,  mutation::extra_feet,     mutation::stress,           mutation::trigger_fingers,
    mutation::gamma_guts,     mutation::last_wish,      mutation::open_mind,        mutation::sharp_teeths,
    mutation::shotgun_shoulders, mutation::laser_brain, mutation::bolt_marrow,      mutation::impact_wrists,
    mutation::long_arms,      mutation::halvorax_butt,  mutation::heavy_heart,      mutation::hammer_head,
    mutation::patience,
};

// Crowns, most wanted first: a free mutation, then no change, then what costs least.
constexpr std::array<CrownId, 13> kCrowns{
    crown::destiny, crown::none,  crown::haste,  crown::protection, crown::blood, crown::hatred, crown::curses,
    crown::love,    crown::risk,  crown::life,   crown::guns,       crown::death, crown::luck,
};

// By character: the slot that keeps it alive or fed (1 where nothing stands out).
constexpr std::array<double, 16> kUltra{1, 2, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1};

template <class A, class T> int rank_in(const A& order, T v) {
    const auto it = std::find(order.begin(), order.end(), v);
    return static_cast<int>(std::distance(order.begin(), it));
}

} // namespace

std::span<const MutationId> bot_mutation_order() { return kMutations; }

int bot_mutation_rank(MutationId m) { return rank_in(kMutations, m); }

int bot_crown_rank(CrownId c) { return rank_in(kCrowns, c); }

double bot_ultra_slot(CharacterId race) {
    const std::optional<int> i = id_index(race, 0, static_cast<int>(kUltra.size()) - 1);
    return i ? kUltra[static_cast<std::size_t>(*i)] : 1;
}

double bot_weapon_score(const Player& p, double wep) {
    const WeaponRow* row = p.row_of(wep);
    if (!row) return -100;
    // Tier -1 is kept off the random drops: the characters' start weapons above all.
    double score = row->wep_area < 0 ? 0 : row->wep_area;
    // A swing never runs dry, but it has to walk up to what it hits.
    if (row->wep_type == ammo_type::melee) return score - 1;
    // Blasts and bouncing blades come back at a robot that stands near walls and foes.
    if (row->wep_type == ammo_type::explosives || row->wep_name.find("DISC") != std::string_view::npos) score -= 8;
    const auto t = static_cast<std::size_t>(row->wep_type);
    if (t < p.ammo.size() && row->wep_cost > 0 && p.ammo[t] >= 5 * row->wep_cost) score += 2;
    return score;
}

bool bot_is_melee(double wep) {
    // The empty hand's row is a swing too: bare hands fight up close.
    const WeaponRow* row = weapon_row(static_cast<WeaponId>(wep));
    return row && row->wep_type == ammo_type::melee;
}

bool bot_has_ammo(const Player& p, double wep) {
    if (wep <= 0) return false;
    const WeaponRow* row = weapon_row(static_cast<WeaponId>(wep));
    if (!row) return false;
    if (const GameCont* gc = game_cont(p.world()); row->wep_rads > 0 && p.infammo <= 0 && (!gc || gc->rad < row->wep_rads))
        return false;
    return row->wep_type == ammo_type::melee ||
           p.ammo[static_cast<std::size_t>(row->wep_type)] >= row->wep_cost;
}

} // namespace hvx
