#pragma once
// The boss card: a boss asks for it once per fight; the controller freezes
// the world for 40 frames and draws the card over the frozen frame.
#include "engine/world.h"

namespace hvx {

// The card's frame in every card sprite.
using BossIntroId = double;
namespace boss_intro {
inline constexpr BossIntroId bandit = 0;
inline constexpr BossIntroId scrap = 1;
inline constexpr BossIntroId hunter = 2;
inline constexpr BossIntroId nothing = 3;
inline constexpr BossIntroId nothing2 = 4;
inline constexpr BossIntroId ball_mum = 5;
inline constexpr BossIntroId hyper_crystal = 6;
inline constexpr BossIntroId techno_mancer = 7;
inline constexpr BossIntroId last = 8;
inline constexpr BossIntroId hyper_crystal_cursed = 9;
} // namespace boss_intro

inline constexpr double kBossCardFrames = 40;

// Asks for the card. Not in co-op, not with the option off and not without
// a player: a request there could never freeze and would be left standing.
void scrBossIntro(World& world, BossIntroId id);

} // namespace hvx
