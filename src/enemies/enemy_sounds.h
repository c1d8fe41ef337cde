#pragma once
// The sounds enemies play, by SoundId (the manifest's numbers).
#include "render/snd.h"

namespace hvx::enemy_snd {

// Every enemy until its kind says otherwise, and the death bookkeeping.
inline constexpr SoundId hurt = 220, dead = 160, melee = 270;
inline constexpr SoundId last_enemy = 465, bloodlust = 854;
// Bandits; the flooded area's wet ones.
inline constexpr SoundId bandit_hurt = 208, bandit_dead = 210, bandit_fire = 167;
inline constexpr SoundId water_hurt = 701, water_dead = 696, water_gun = 693;
// Rats and the rat king.
inline constexpr SoundId rat_hurt = 259, rat_dead = 258, rat_melee = 257;
inline constexpr SoundId fast_rat_hurt = 265, fast_rat_dead = 264, fast_rat_melee = 263;
inline constexpr SoundId fast_rat_born = 279, fast_rat_expire = 266;
inline constexpr SoundId ratking_hurt = 261, ratking_dead = 260, ratking_volley = 262;
// Maggots.
inline constexpr SoundId maggot_spawn_dead = 271;
inline constexpr SoundId big_maggot_hurt = 276, big_maggot_dead = 275, big_maggot_melee = 273;
inline constexpr SoundId big_maggot_burrow = 274, big_maggot_appear = 277, big_maggot_emerge = 278;
// Scorpions.
inline constexpr SoundId scorpion_hurt = 253, scorpion_dead = 252, scorpion_melee = 254;
inline constexpr SoundId gold_scorpion_hurt = 65, gold_scorpion_dead = 484, gold_scorpion_melee = 118;
inline constexpr SoundId scorpion_burst = 256, scorpion_shot = 255, gold_scorpion_burst = 618;
// Exploders and super frogs.
inline constexpr SoundId exploder_burst = 282, exploder_warning = 281;
inline constexpr SoundId super_frog_dead = 464, super_frog_burst = 250;
// Mimics.
inline constexpr SoundId mimic_hurt = 141, mimic_dead = 27, mimic_melee = 1024;
inline constexpr SoundId mimic_blink = 115, super_mimic_blink = 1045;

} // namespace hvx::enemy_snd
