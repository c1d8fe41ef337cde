#pragma once
// The emoji names of the result posts, as the receiving chat server knows
// them (their ids are settings). Some names are spelt as the server has them.
#include <array>
#include <string_view>

namespace hvx::discord {

// By MutationId 0-29; 0 is also the filler of the kill line.
inline constexpr std::array<std::string_view, 30> kMutationIcons = {
    "none",         "rhino_skin", "extra_feet",    "plutonium_hunger",  "rabbit_paw",     "halvoraxbutt",
    "lucky_shot",   "bloodlust",  "gamma_guts",    "second_stomach",    "back_muscle",    "scarrier_face",
    "euphoria",     "long_arms",  "boiling_veins", "shotgun_shouldres", "recycle_glands", "laser_brain",
    "last_width",   "eagle_eyes", "impactwrists",  "bolt_marrow",       "stress",         "trigger_fingers",
    "sharp_teeths", "patience",   "hammerhead",    "strong_spirit",     "open_mind",      "heavy_heart",
};

// By character 0-15, then UltraSlot 1-3 (index slot - 1); empty where the
// character has no such ultra.
inline constexpr std::array<std::array<std::string_view, 3>, 16> kUltraIcons = {{
    {},
    {"confiscate", "gun_warrant"},
    {"fortress", "juggernaut"},
    {"projectile_style", "monster_style"},
    {"brain_capacity", "detachment"},
    {"trapper", "killer"},
    {"ima_gun_god", "back_2_bizniz"},
    {"get_loaded", "ambidexterous"},
    {"refined_taste", "regurgitate"},
    {"harder_to_kill", "determination"},
    {"personal_guard", "riot"},
    {"stalker", "anomaly", "meltdown"},
    {"super_portal_strike", "super_blast_armor"},
    {},
    {"none", "redemption"},
    {"distance", "intimacy"},
}};

// By character 0-15, then B-skin 0-1. Character 13 uses the chat's own
// dog emoji, written as it stands.
inline constexpr std::string_view kStandardDog = ":dog:";
inline constexpr std::array<std::array<std::string_view, 2>, 16> kCharacterIcons = {{
    {"none", "none"},
    {"FISHA", "FISHB"},
    {"CRYSTALA", "CRYSTALB"},
    {"EYESA", "EYESB"},
    {"MELTINGA", "MELTINGB"},
    {"PLANTA", "PLANTB"},
    {"YVA", "YVB"},
    {"STEROIDSA", "STEROIDSB"},
    {"ROBOTA", "ROBOTB"},
    {"CHICKENA", "CHICKENB"},
    {"REBELA", "REBELB"},
    {"HORRORA", "HORRORB"},
    {"ROGUEA", "ROGUEB"},
    {kStandardDog, kStandardDog},
    {"SKELETONA", "SKELETONA"},
    {"FROGA", "FROGA"},
}};

// By CrownId 0-13: crowns 2 and 3, and 10 and 12, take each other's emoji.
inline constexpr std::array<std::string_view, 14> kCrownIcons = {
    "Crown0", "Crown1", "Crown3", "Crown2",  "Crown4",  "Crown5",  "Crown6",
    "Crown7", "Crown8", "Crown9", "Crown12", "Crown11", "Crown10", "Crown13",
};

inline constexpr std::string_view kKillsIcon = "Kills";

} // namespace hvx::discord
