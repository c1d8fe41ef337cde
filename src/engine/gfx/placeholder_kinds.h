/*
 * Lookup tables that turn the words of a sprite name into enum values and colours. They hold data
 * alone: constexpr arrays of small structs, with no functions and no state that changes, and
 * inline gives every including source the same copy. Words in kStates and kVariants come off a
 * name to leave its kind; the other tables give the shape, team or colours for one sort of sprite,
 * and kCharacters goes by number instead. One word can sit in several tables, as Laser is a
 * Crystal body, a Dart shot and an Energy weapon, so the sort of sprite has to be settled before a
 * table is searched.
 */
#pragma once
// The words in sprite names the placeholder art reads: which are states and
// variants, and which kind words pick a shape, a colour or a team. Matched
// per CamelCase word, first row first, so a new manifest row gets a look
// from its name alone.
#include <string_view>

namespace hvx::placeholder_kinds {

// Many words fold into these six: Die, Dying, Death and Explode all give Dead, and Dash, Run, Spin
// and Jump give Walk. Words such as Open, Menu or Left give Idle; their rows still matter, since a
// word missing from the table would stay in the kind and split one kind into two looks.
enum class State { Idle, Walk, Hurt, Dead, Fire, Sit };

// With sprWinterBanditHurt, Hurt is found in kStates and Winter in kVariants, which leaves Bandit
// as the kind.
struct StateWord {
    // Views a string literal, which lives as long as the program, so nothing owns or frees it. Fly
    // is also a row of kBodies, where it is a winged body, so the word alone does not tell a state
    // from a kind.
    std::string_view word;
    State state;
};

// Trailing words that name what the kind is doing, not what it is.
inline constexpr StateWord kStates[] = {
    {"Idle", State::Idle},     {"Walk", State::Walk},       {"Hurt", State::Hurt},      {"Dead", State::Dead},
    {"Die", State::Dead},      {"Dying", State::Dead},      {"Death", State::Dead},     {"Explode", State::Dead},
    {"Fire", State::Fire},     {"Shoot", State::Fire},      {"Chrg", State::Fire},      {"Charge", State::Fire},
    {"Sit", State::Sit},       {"Go", State::Sit},          {"Sleep", State::Sit},      {"Burrow", State::Sit},
    {"Land", State::Sit},      {"Landed", State::Sit},      {"Dash", State::Walk},      {"Fly", State::Walk},
    {"Run", State::Walk},      {"Lift", State::Idle},       {"Start", State::Idle},     {"End", State::Idle},
    {"Spin", State::Walk},     {"Appear", State::Idle},     {"Teleport", State::Idle},  {"Blink", State::Idle},
    {"Open", State::Idle},     {"Empty", State::Idle},      {"Turn", State::Idle},      {"On", State::Idle},
    {"Off", State::Idle},      {"Activate", State::Idle},   {"Inactive", State::Idle},  {"Close", State::Idle},
    {"Jump", State::Walk},     {"Up", State::Idle},         {"Sigh", State::Idle},      {"Horn", State::Idle},
    {"Menu", State::Idle},     {"Select", State::Idle},     {"Selected", State::Idle},  {"Deselect", State::Idle},
    {"Waiting", State::Idle},  {"Rage", State::Idle},       {"Loadout", State::Idle},   {"Back", State::Idle},
    {"Left", State::Idle},     {"Right", State::Idle},      {"Middle", State::Idle},
};

// Words are whole, so Gold and Golden need a row each, and the two repeat one colour to look
// alike.
struct Trim {
    std::string_view word;
    // Channels run from 0 to 255, in the order red, green, blue.
    int r, g, b; // the trim's colour
};

// Festive, area and skin variants: the kind's body, their own trim.
inline constexpr Trim kVariants[] = {
    {"Winter", 225, 240, 255}, {"Halloween", 255, 130, 20}, {"Night", 70, 60, 150},   {"Gold", 255, 210, 40},
    {"Golden", 255, 210, 40},  {"Elite", 230, 40, 40},      {"Cursed", 170, 60, 230}, {"Frozen", 140, 220, 255},
    {"Super", 255, 60, 200},   {"B", 250, 250, 250},        {"Ultra", 190, 255, 60},  {"Toxic", 120, 255, 60},
    {"Headless", 90, 20, 20},  {"Steroids", 255, 80, 60},   {"Mystery", 160, 160, 170},
};

// Shared by kBodies and kCharacters, so a change to one shape shows in enemies and characters
// alike: Frog is Legged and Horror is Round in both.
enum class Body { Round, Long, Legged, Winged, Armoured, Crystal };

struct BodyWord {
    std::string_view word;
    // Ratking has its own row beside Rat because it is a single CamelCase word, which the Rat row
    // would not match.
    Body body;
};

// Enemies and bosses; a kind no row names takes a body from its name.
inline constexpr BodyWord kBodies[] = {
    {"Bandit", Body::Round},    {"Mimic", Body::Round},       {"Exploder", Body::Round},  {"Horror", Body::Round},
    {"Maggot", Body::Long},     {"Rat", Body::Long},          {"Ratking", Body::Long},    {"Snake", Body::Long},
    {"Worm", Body::Long},       {"Missile", Body::Long},      {"Scorpion", Body::Legged}, {"Spider", Body::Legged},
    {"Crab", Body::Legged},     {"Dog", Body::Legged},        {"Frog", Body::Legged},     {"Raven", Body::Winged},
    {"Fly", Body::Winged},      {"Bat", Body::Winged},        {"Hunter", Body::Winged},   {"Grunt", Body::Armoured},
    {"Shielder", Body::Armoured}, {"Inspector", Body::Armoured}, {"Guardian", Body::Armoured},
    {"Van", Body::Armoured},    {"Tank", Body::Armoured},     {"Turret", Body::Armoured}, {"Last", Body::Armoured},
    {"Desk", Body::Armoured},   {"Popo", Body::Armoured},     {"Crystal", Body::Crystal}, {"Laser", Body::Crystal},
    {"Nothing", Body::Armoured}, {"Scrap", Body::Legged},      {"Gator", Body::Long},      {"Salamander", Body::Long},
    {"Molefish", Body::Long},   {"Wolf", Body::Legged},       {"Bot", Body::Armoured},    {"Jock", Body::Armoured},
    {"Molesarge", Body::Armoured}, {"Sniper", Body::Round},   {"Mancer", Body::Round},    {"Necromancer", Body::Round},
    {"Freak", Body::Round},
};

// The fifteen characters: their body and the one mark each carries.
enum class Mark { None, Fin, Facets, Eyes, Drips, Leaf, Visor, Arms, Antenna, Beak, Scarf, Glow, Cape, Horns, Ribs, Crest };

// A row holds no number of its own: its place in kCharacters is the character number, so Robot is
// 8 because eight rows precede it. Inserting or moving a row renumbers those after it.
struct CharacterLook {
    // Not unique across the tables: Plant is also a prop, Steroids a variant and Rogue a chest.
    std::string_view menu_name; // the campfire art's name word
    Body body;
    // Tells apart characters that share a body, as nine of the sixteen rows are Round. No mark is
    // used twice, and None belongs to the random pick alone.
    Mark mark;
};

// By character number; 0 is the random pick.
inline constexpr CharacterLook kCharacters[] = {
    {"Random", Body::Round, Mark::None},     {"Fish", Body::Round, Mark::Fin},
    {"Crystal", Body::Crystal, Mark::Facets}, {"Eyes", Body::Round, Mark::Eyes},
    {"Melting", Body::Round, Mark::Drips},   {"Plant", Body::Round, Mark::Leaf},
    {"Zezez", Body::Long, Mark::Visor},      {"Steroids", Body::Armoured, Mark::Arms},
    {"Robot", Body::Armoured, Mark::Antenna}, {"Chicken", Body::Round, Mark::Beak},
    {"Rebel", Body::Round, Mark::Scarf},     {"Horror", Body::Round, Mark::Glow},
    {"Rogue", Body::Armoured, Mark::Cape},   {"VizOzi", Body::Winged, Mark::Horns},
    {"Skeleton", Body::Round, Mark::Ribs},   {"Frog", Body::Legged, Mark::Crest},
};

enum class PropShape { Box, Cactus, Barrel, Rock, Pole, Car, Mine };

// The shape does not settle whether a prop explodes: Barrel and Hydrant share a shape, but just
// the first is explosive.
struct PropWord {
    std::string_view word; // a name word, or a whole kind
    PropShape shape;
    bool explosive;
    // A row gives all three channels or none. One that stopped after the red value would leave
    // green and blue at -1, which is no colour.
    int r = -1, g = -1, b = -1; // -1: the kind's own colour
};

// A whole kind has to stand above the words inside it. OasisBarrel also contains the word Barrel,
// so with the two rows swapped it would come out red and explosive.
inline constexpr PropWord kProps[] = {
    {"OasisBarrel", PropShape::Barrel, false, 90, 140, 170},
    {"Barrel", PropShape::Barrel, true, 200, 70, 40},
    {"Generator", PropShape::Box, true, 200, 90, 40},
    {"Mine", PropShape::Mine, true, 120, 120, 130},
    {"Car", PropShape::Car, true, 170, 60, 50},
    {"Cactus", PropShape::Cactus, false, 70, 170, 70},
    {"Plant", PropShape::Cactus, false, 60, 160, 80},
    {"Flower", PropShape::Cactus, false, 220, 90, 180},
    {"Bush", PropShape::Cactus, false, 60, 140, 60},
    {"Cocoon", PropShape::Rock, false, 220, 220, 200},
    {"Crate", PropShape::Box, false, 160, 110, 60},
    {"Box", PropShape::Box, false, 190, 130, 70},
    {"Server", PropShape::Box, false},
    {"Terminal", PropShape::Box, false},
    {"TV", PropShape::Box, false},
    {"Machine", PropShape::Box, false},
    {"Couch", PropShape::Box, false},
    {"Tube", PropShape::Barrel, false},
    {"Canister", PropShape::Barrel, false},
    {"Hydrant", PropShape::Barrel, false, 220, 50, 50},
    {"Pipe", PropShape::Barrel, false},
    {"Tires", PropShape::Barrel, false, 50, 50, 55},
    {"Skull", PropShape::Rock, false, 230, 225, 200},
    {"Bone", PropShape::Rock, false, 230, 225, 200},
    {"Pile", PropShape::Rock, false},
    {"Statue", PropShape::Rock, false},
    {"Pillar", PropShape::Pole, false},
    {"Light", PropShape::Pole, false},
    {"Torch", PropShape::Pole, false, 240, 150, 40},
    {"Campfire", PropShape::Rock, false, 250, 140, 40},
    {"Anchor", PropShape::Rock, false},
    {"Trap", PropShape::Mine, false},
    {"Man", PropShape::Rock, false, 240, 245, 255},
};

// No row of kTeams gives Player; it is reached just by a name that matches nothing there.
enum class Team { Player, Enemy, Police };

struct TeamWord {
    std::string_view word;
    // The Police rows come first in kTeams, so a name with both Popo and Enemy in it is Police.
    Team team;
};

// Shots: the player's by default.
inline constexpr TeamWord kTeams[] = {
    {"Popo", Team::Police},    {"ROVU", Team::Police},     {"IDPD", Team::Police},  {"E", Team::Enemy},
    {"Enemy", Team::Enemy},    {"Guardian", Team::Enemy},  {"Exploguardian", Team::Enemy},
    {"Scorpion", Team::Enemy}, {"Horror", Team::Enemy},    {"Hunter", Team::Enemy}, {"LH", Team::Enemy},
    {"Mom", Team::Enemy},      {"Nothing", Team::Enemy},   {"Trap", Team::Enemy},   {"Jock", Team::Enemy},
};

// No row of kShots gives Ball. The word Ball maps to Orb, so the enumerator and the word of the
// same name do not belong together.
enum class ShotShape { Ball, Dart, Shell, Slash, Orb };

struct ShotWord {
    std::string_view word;
    ShotShape shape;
};

// The Dart rows come first, so a name with both Lightning and Ball is a Dart, while Plasma with
// Ball is an Orb in either order.
inline constexpr ShotWord kShots[] = {
    {"Bolt", ShotShape::Dart},    {"Splinter", ShotShape::Dart}, {"Seeker", ShotShape::Dart},
    {"Laser", ShotShape::Dart},   {"Lightning", ShotShape::Dart}, {"Grenade", ShotShape::Shell},
    {"Nade", ShotShape::Shell},   {"Nuke", ShotShape::Shell},    {"Rocket", ShotShape::Shell},
    {"Slash", ShotShape::Slash},  {"Shank", ShotShape::Slash},   {"Deflect", ShotShape::Slash},
    {"Plasma", ShotShape::Orb},   {"Ball", ShotShape::Orb},      {"Beam", ShotShape::Orb},
};

enum class Family { Pistol, Rifle, Shotgun, Crossbow, Launcher, Energy, Melee };

// Row order decides names with two family words: Melee rows lead, then Energy, so Energy with
// Sword is Melee and Laser with Pistol is Energy. The Revolver and Pistol rows look like the
// default but also keep a long sprite of that name from being taken for melee.
struct FamilyWord {
    std::string_view word;
    Family family;
};

// Weapons: first match; one with none is a pistol, or melee when long.
inline constexpr FamilyWord kFamilies[] = {
    {"Sword", Family::Melee},      {"Wrench", Family::Melee},     {"Shovel", Family::Melee},
    {"Screwdriver", Family::Melee}, {"Hammer", Family::Melee},    {"Sledge", Family::Melee},
    {"Axe", Family::Melee},        {"Knife", Family::Melee},      {"Blade", Family::Melee},
    {"Bat", Family::Melee},        {"Scythe", Family::Melee},     {"Laser", Family::Energy},
    {"Plasma", Family::Energy},    {"Lightning", Family::Energy}, {"Energy", Family::Energy},
    {"Tesla", Family::Energy},     {"Crossbow", Family::Crossbow}, {"Bow", Family::Crossbow},
    {"Splinter", Family::Crossbow}, {"Launcher", Family::Launcher}, {"Bazooka", Family::Launcher},
    {"Nuke", Family::Launcher},    {"Rocket", Family::Launcher},  {"Grenade", Family::Launcher},
    {"Disc", Family::Launcher},    {"Flare", Family::Launcher},   {"Shotgun", Family::Shotgun},
    {"Slugger", Family::Shotgun},  {"Flak", Family::Shotgun},     {"Eraser", Family::Shotgun},
    {"Machinegun", Family::Rifle}, {"Rifle", Family::Rifle},      {"Minigun", Family::Rifle},
    {"Smg", Family::Rifle},        {"Gatling", Family::Rifle},    {"Revolver", Family::Pistol},
    {"Pistol", Family::Pistol},
};

// Serves kPickups and kGauges both, so a field added here reaches the ammunition gauges too.
struct PickupWord {
    std::string_view word;
    int r, g, b;
};

// Cursed comes last, so a name with both Ammo and Cursed keeps the ammo yellow. Its purple is the
// same as the Cursed trim in kVariants.
inline constexpr PickupWord kPickups[] = {
    {"Rad", 80, 255, 60},    {"HP", 240, 40, 40},     {"Health", 240, 40, 40}, {"Pizza", 230, 60, 40},
    {"Slice", 230, 60, 40},  {"Ammo", 255, 220, 40},  {"Crown", 255, 200, 40}, {"Cursed", 170, 60, 230},
};

// Rows are filled by position, body before band, and all six numbers are plain ints, so swapped
// colours still compile.
struct ChestWord {
    std::string_view word;
    int r, g, b;      // the body
    int br, bg, bb;   // the band and lock
};

// Gold and Cursed stand above Weapon and Wep so that a special weapon chest takes its special
// colours. Health, Ammo and Rad stand higher still, so a name with both Ammo and Cursed gets the
// ammo colours.
inline constexpr ChestWord kChests[] = {
    {"Health", 235, 235, 235, 220, 30, 30}, {"HP", 235, 235, 235, 220, 30, 30},
    {"Ammo", 110, 120, 50, 255, 220, 40},   {"Rad", 50, 150, 50, 140, 255, 90},
    {"Proto", 60, 170, 190, 230, 255, 255}, {"ROVU", 40, 70, 200, 240, 240, 255},
    {"Rogue", 50, 80, 170, 240, 200, 60},   {"Clam", 230, 150, 170, 255, 240, 220},
    {"Gold", 230, 180, 40, 255, 250, 180},  {"Cursed", 120, 40, 160, 230, 120, 255},
    {"Weapon", 140, 90, 40, 180, 180, 190}, {"Wep", 140, 90, 40, 180, 180, 190},
};

// Ammunition gauges: the fill's colour by the type word of the sprite.
inline constexpr PickupWord kGauges[] = {
    {"Bullet", 255, 220, 60}, {"Shot", 255, 90, 60}, {"Bolt", 120, 230, 90},
    {"Explo", 255, 150, 40},  {"Energy", 90, 220, 255},
};

} // namespace hvx::placeholder_kinds
