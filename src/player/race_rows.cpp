// Transcribed by script from the design tables: check any edit against them.
#include "player/races.h"

#include <array>

namespace hvx {
namespace {

// By CharacterId: name, passive, active, HALVORAX BUTT upgrade, unlock, start weapon, B-skin unlock.
constexpr std::array<CharacterRow, 16> rows{{
    {"RANDOM", "", "", "", "", 0, ""}, // 0
    {"FISH", "@wGETS MORE @yAMMO", "@wCAN ROLL", "WATER BOOST", "UNLOCKED FROM THE START", 1, "Loop with every character"}, // 1
    {"CRYSTAL", "@wHAS MORE @rHP", "@wCRYSTAL SHIELD", "TELEPORTATION", "UNLOCKED FROM THE START", 1, "Reach 4-?"}, // 2
    {"EYES", "@wSEES @wIN THE @wDARK", "@wTELEKINESIS", "STRONGER TELEKINESIS", "REACH THE SEWERS", 1, "Reach 2-?"}, // 3
    {"MELTING", "@wLESS @rHP@w, MORE @gRADS", "@wEXPLODE CORPSES", "BIGGER CORPSE EXPLOSIONS", "DIE", 1, "Beat the Halvorax without#Rhino Skin and Strong Spirit"}, // 4
    {"PLANT", "@wMOVES FASTER", "@wTRAPS @wENEMIES", "SNARE FINISHES ENEMIES#IN UNDER 33% @rHP", "REACH THE SCRAPYARD", 1, "Beat the Halvorax#in under 10 minutes"}, // 5
    {"Z.U.", "@wHIGHER @wRATE OF FIRE", "@wPOP POP", "BRRRAP", "REACH 3-?", 39, "Unlock Golden Weapon#for every character"}, // 6
    {"STEROIDS", "@wFULLY @wAUTOMATIC WEAPONS@w, LESS @wACCURATE", "@wDUAL WIELDING", "DUAL FIRING MAY GIVE AMMO SOMETIMES", "REACH THE LABS", 1, "Defeat 6-1 Boss"}, // 7
    {"ROBOT", "@wFINDS @wBETTER TECH", "@wEAT GUNS", "BETTER GUN NUTRITION", "REACH THE FROZEN CITY", 1, "Eat any Hyper weapon"}, // 8
    {"CHICKEN", "@wHARD TO KILL", "@wTHROW WEAPONS", "THROWN WEAPONS CAN PIERCE ENEMIES", "REACH 5-?", 46, "Reach 2-1 H1"}, // 9
    {"REBEL", "@wPORTAL @rHEALS", "@wSPAWN ALLIES", "HIGHER ALLY RATE OF FIRE", "??? THE GAME", 1, "Defeat 2-1 Boss"}, // 10
    {"HORROR", "@wEXTRA @gMUTATION CHOICE", "@gRAD@w BEAM", "GAIN @rHP@s WHEN USING#@gBEAM@s FOR A LONG TIME", "DEFEAT WILD HORROR", 1, "Defeat 4-1 Boss"}, // 11
    {"ROGUE", "@wBLAST @wARMOR", "@bPORTAL @wSTRIKE", "BIGGER PORTAL STRIKES", "DEFEAT THE HALVORAX", 81, "Defeat ???"}, // 12
    {"VIZ OZI", "BIG", "DOG", "FASTER ROCKETS", "BEAT THE VIZ OZI", 108, "EMBRACE ETERNITY"}, // 13
    {"SKELETON", "@wLESS @rHP@w, LESS SPEED", "BLOOD GAMBLE", "BETTER ODDS", "SECRET CHARACTER", 56, "NO SKIN"}, // 14
    {"FROG", "CAN'T STAND STILL", "TOXIC GASES", "TOXIC SPREADS FASTER", "SECRET CHARACTER", 255, "NO SKIN"}, // 15
}};

} // namespace

// A row's position is its CharacterId, and the trailing numbers are only comments, so inserting or
// moving a row changes which character the texts belong to. Fields are filled by position as well:
// swapping two strings compiles and shows the wrong text. The array size has to agree with
// race_count, which CharacterTable::row uses as its bound. Too many rows fail to compile, but too
// few leave blank ones at the end. The span and its strings point at constant data, so callers may
// keep them. Ids 13 to 15 have rows although racemax stops at 12, so loops up to racemax pass them
// by.
std::span<const CharacterRow> race_rows() { return rows; }

} // namespace hvx
