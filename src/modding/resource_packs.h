#pragma once
// Resource packs: every folder under "resourcepacks/" of the data folder is
// one pack; an active pack replaces sprites, sounds, texts and the area and
// shadow colours. Loading, discarding and the working folders.
#include "engine/value.h"
#include "engine/world.h"
#include "modding/sprite_replace.h"

#include <string>
#include <vector>

namespace hvx {

class UberCont;

// `Resourcepack`: one record per pack folder.
struct Resourcepack {
    std::string name, descriptionShort, description;
    std::string id;   // the folder name
    double icon = -1; // sprite number of "icon.png"
    std::string path; // ends with "/"
    double active = 1;
    Value info = Value::object(); // "githubdata.json"
    bool local = true;            // no "githubdata.json"
};

struct PackGlobals {
    std::vector<Resourcepack> Resourcepacks;
};
PackGlobals& pack_globals(World& world);

// A parsed "meta.json" object into the record: its name (the folder's when
// absent or empty), short and long descriptions (empty when absent).
void apply_pack_meta(Resourcepack& pack, const Value& meta);

// Most packs and sounds one load reads; the rest are passed over.
inline constexpr std::size_t kMaxPacks = 256;
inline constexpr std::size_t kMaxPackSounds = 2048;

// Empties the pack list and the replacement tables, makes "resourcepacks/"
// in the data folder when missing, then loads every pack of it.
void load_resourcepacks(UberCont& uc);
void load_resourcepacks_from(UberCont& uc, const std::string& path);
// Each applies one kind of asset; 1 when anything in it failed, else 0.
class OggVerdicts;
// Each sound is first decoded by the checking child (`verdicts`: the load's
// one; nullptr makes its own).
int load_custom_sounds(World& world, const std::string& folder, OggVerdicts* verdicts = nullptr);
int load_custom_area_colors(World& world, const std::string& file);
int load_custom_shadow_colors(World& world, const std::string& file);
void discard_custom_sounds(World& world);
// Deletes the working folders of pack installation, only inside the data
// folder and without following links.
void resourcepack_temp_cleanup(World& world);

// The pack directory ("resourcepacks" in the data folder); empty without one.
std::string pack_directory(World& world);

} // namespace hvx
