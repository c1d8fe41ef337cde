/*
 * Maps a sprite name and frame to the text drawn in its place. A name picks one table or one
 * search, and the frame then picks the row; an unknown name or a frame without a row gives an
 * empty string. use_art_words hands this lookup to the renderer as a callback.
 */
#include "frontend/art_words.h"

#include "bosses/boss_intro.h"
#include "player/crowns.h"
#include "player/races.h"
#include "player/skills.h"
#include "player/ultras.h"

#include <array>
#include <cstddef>

namespace hvx {

namespace {

// By BossIntroId.
constexpr std::array<std::string_view, 10> kBossNames{
    "BIG BANDIT", "BIG DOG", "LIL HUNTER", "HALVORAX", "HALVORAX II", "BALL MUM",
    "HYPER CRYSTAL", "TECHNOMANCER", "CAPTAIN", "CURSED CRYSTAL",
};

// Indexed by the banner sprite's frame, so the order must follow its frames.
constexpr std::array<std::string_view, 3> kLevelUpBanner{"LEVEL UP", "CROWN", "ULTRA"};

// Bounds-checked lookup: a negative or too large index gives an empty view instead of reading
// outside the table.
template <class Span> std::string_view at(const Span& rows, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : std::string_view{};
}

std::string race_name(int frame) {
    const auto rows = race_rows();
    if (frame < 0 || static_cast<std::size_t>(frame) >= rows.size()) return "";
    return std::string(rows[static_cast<std::size_t>(frame)].race_name);
}

// Searches by ultr_indx instead of indexing, since a frame is not a row position here. Rows with
// race 0 are left to the co-op search, so an index used in both groups cannot return the wrong
// name.
std::string ultra_name(int frame) {
    for (const UltraRow& u : ultra_rows())
        if (u.race != 0 && u.ultr_indx == frame) return std::string(u.ultr_name);
    return "";
}

std::string ultra_coop_name(int frame) {
    for (const UltraRow& u : ultra_rows())
        if (u.race == 0 && u.ultr_indx == frame) return std::string(u.ultr_name);
    return "";
}

} // namespace

// Names are compared exactly, case included, and the HUD variants are listed beside their plain
// sprites because they share the same frames.
std::string art_words(std::string_view sprite, int frame) {
    if (sprite == "sprLogo") return "HALVORAX";
    if (sprite == "sprTextUnlocked") return "UNLOCKED";
    if (sprite == "sprNew") return "NEW";
    if (sprite == "sprBossName") return std::string(at(kBossNames, frame));
    if (sprite == "sprLevelUpBanner") return std::string(at(kLevelUpBanner, frame));
    if (sprite == "sprSkillIcon" || sprite == "sprSkillIconHUD") {
        const auto rows = skill_rows();
        if (frame < 0 || static_cast<std::size_t>(frame) >= rows.size()) return "";
        return std::string(rows[static_cast<std::size_t>(frame)].skill_name);
    }
    if (sprite == "sprUltraIcon" || sprite == "sprUltraIconHUD") return ultra_name(frame);
    if (sprite == "sprUltraIconCoop" || sprite == "sprUltraIconCoopHUD") return ultra_coop_name(frame);
    if (sprite == "sprCrownIcon" || sprite == "sprLoadoutCrown") {
        const auto rows = crown_rows();
        if (frame < 0 || static_cast<std::size_t>(frame) >= rows.size()) return "";
        return std::string(rows[static_cast<std::size_t>(frame)].crown_name);
    }
    if (sprite == "sprBigPortrait" || sprite == "sprBigPortraitB" || sprite == "sprCharSelect" ||
        sprite == "sprCharSelectLocked" || sprite == "sprLoadoutCharIcon" || sprite == "sprLoadoutSkin")
        return race_name(frame);
    return "";
}

// Replaces whatever callback the renderer held for its placeholder words.
void use_art_words(Renderer& renderer) { renderer.set_placeholder_words(art_words); }

} // namespace hvx
