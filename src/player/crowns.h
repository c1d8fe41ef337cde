#pragma once
// The crown table. Built per caller with scrCrowns, which draws the tip of
// crowns 2, 7 and 10 from two texts each time.
#include "player/ids.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace hvx {

class RuntimeRandom;

struct CrownRow {
    std::string_view crown_name;
    std::string_view crown_text; // colour codes and "#" breaks kept
    // The loading tip; in a constant row the first of the choices.
    std::string_view crown_tips;
    // The other tip that may be drawn instead; empty for most crowns.
    std::string_view crown_tips_alt;
    double crown_sond; // SoundId of the pick
};

// Constant rows by CrownId 0-13.
std::span<const CrownRow> crown_rows();

inline constexpr int crown_count = 14;

class CrownTable {
public:
    double crownmax = 13;

    // The row as this copy holds it (with its drawn tip), or nothing for an
    // id that names no crown.
    std::optional<CrownRow> row(CrownId id) const;

private:
    friend CrownTable scrCrowns(RuntimeRandom&);
    std::array<bool, crown_count> alt_tip_{};
};

// Three draws on the runtime's random source, for crowns 2, 7 and 10 in order.
CrownTable scrCrowns(RuntimeRandom& rand);

} // namespace hvx
