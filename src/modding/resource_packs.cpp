/*
 * Rebuilds the list of resource packs from disk and applies the content of the active ones.
 * load_resourcepacks empties what the previous load left, then load_resourcepacks_from walks the
 * pack folders, makes a record for each from its metadata and marker files, and runs the asset
 * loaders for an active one. Sounds and colours go into shared tables by key, so a later pack
 * overrides an earlier one. Failing loaders print their reasons and return 1, and the console log,
 * emptied before each pack, is what lets the load show the player the lines of the packs that
 * failed.
 */
#include "modding/resource_packs.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/print.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "engine/data/files.h"
#include "engine/gfx/renderer.h"
#include "modding/console.h"
#include "modding/ogg_check.h"
#include "modding/pack_files.h"
#include "render/snd.h"
#include "run/run_globals.h"

namespace hvx {

PackGlobals& pack_globals(World& world) { return game(world).part<PackGlobals>(); }

std::string pack_directory(World& world) {
    const auto folder = data_file(world, "resourcepacks");
    return folder ? *folder : std::string();
}

namespace {

const char* const kMissingText =
    "No extra info provided. If you're creator of this resourcepack, you might want to create meta.json file to "
    "give this pack extra info";
const char* const kMalformedText =
    "Failed to parse JSON structure of meta.json. If you're creator of this resourcepack, you should verify "
    "integrity of the file syntax.";

// Accepts only a string, so a missing key, a number or a null reads as empty text instead of
// throwing from get. The callers must pass an object, which apply_pack_meta checks first.
std::string text_of(const Value& meta, const char* key) {
    const auto it = meta.find(key);
    return it != meta.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void read_meta(World& w, Resourcepack& pack) {
    const std::string file = pack.path + "meta.json";
    if (!file_exists(file)) {
        printc(w, "! Unable to find metadata file.", log_colour::yellow);
        pack.descriptionShort = "[!] meta.json is missing";
        pack.description = kMissingText;
        return;
    }
    // Text such as [1, 2] parses but is no object, so the parser leaves no reason for it and one
    // is set here.
    std::string why;
    auto meta = pack_json_file(file, why);
    if (meta && !meta->is_object()) why = "the text is not a JSON object";
    if (!meta || !meta->is_object()) {
        printc(w, "!!! Failed to parse meta.json: " + why, log_colour::red);
        pack.descriptionShort = "[!!!] meta.json is malformed";
        pack.description = kMalformedText;
        return;
    }
    apply_pack_meta(pack, *meta);
}

// A record's colour table from a pack file: every key copied, later packs winning.
int load_colours(World& w, const std::string& file, Value& into) {
    std::string why;
    const auto v = pack_json_file(file, why);
    // Returns before the table is touched, so a broken file leaves the colours of earlier packs as
    // they were.
    if (!v || !v->is_object()) {
        printc(w, "[!!!] Failed to load custom background colors: " + (v ? "the text is not a JSON object" : why),
               log_colour::red);
        return 1;
    }
    // Anything but an object is replaced first, because the loop below inserts by key.
    if (!into.is_object()) into = Value::object();
    for (auto it = v->begin(); it != v->end(); ++it) into[it.key()] = it.value();
    return 0;
}

// A broken local pack is shown to the player.
void report(World& w, const std::vector<std::pair<std::string, double>>& lines) {
    Game& g = game(w);
    // The console build shows what is already in the console log, so the caller must have put the
    // lines there; the argument is used only for the message box.
    if (g.load.pc_build) {
        if (!w.exists<Console>()) w.create<Console>(0, 0);
        g.console_active = 1;
        return;
    }
    std::string text = "Something went wrong:\n\n";
    for (const auto& l : lines) text += l.first + "\n";
    show_message(w, text);
}

// Must run before the pack list is cleared, since the sprite numbers to delete are read from its
// records. An icon of -1 was not loaded and is passed over.
void drop_icons(World& w) {
    if (!w.renderer) return;
    for (const Resourcepack& p : pack_globals(w).Resourcepacks)
        if (p.icon >= 0) w.renderer->sprite_delete(static_cast<int>(p.icon));
}

} // namespace

void apply_pack_meta(Resourcepack& pack, const Value& meta) {
    if (!meta.is_object()) return;
    // An empty name leaves the one already in the record, which the loader set to the folder name;
    // the descriptions below are overwritten even with nothing.
    if (const std::string n = text_of(meta, "name"); !n.empty()) pack.name = n;
    pack.descriptionShort = text_of(meta, "descriptionShort");
    pack.description = text_of(meta, "description");
}

int load_custom_sounds(World& world, const std::string& folder, OggVerdicts* shared) {
    pack_nomedia(folder);
    // One bad file marks the whole folder as failed, yet the loop goes on and the other sounds
    // still load.
    int failed = 0;
    auto& map = sound_globals(world).customSounds;
    // A checker is made only when the caller shares none; own keeps it alive until the function
    // returns, as verdicts refers to it.
    std::unique_ptr<OggVerdicts> own = shared ? nullptr : std::make_unique<OggVerdicts>(world);
    OggVerdicts& verdicts = shared ? *shared : *own;
    for (const std::string& file : pack_files(folder, ".ogg", kMaxPackSounds)) {
        // Cuts the four characters of ".ogg". A file musCaveB.ogg is then looked up as musCaveb,
        // while musThemeB.ogg and musBoss1B.ogg keep their capital.
        std::string name = file.substr(0, file.size() - 4);
        // A sound named with a closing lower-case b may be written with a
        // capital B; the theme's B form and the boss songs are names of their own.
        if (name.rfind("mus", 0) == 0 && name != "musThemeB" && name.rfind("musBoss", 0) != 0 && !name.empty() &&
            name.back() == 'B')
            name.back() = 'b';
        const SoundId snd = snd_named(world, name);
        if (snd < 0) {
            print(world, "!!! Unable to find sound in game: ", file);
            failed = 1;
            continue;
        }
        const std::string path = files::join(folder, file);
        int stream = Audio::kNone;
        // The stream is created only after the check accepts the file; otherwise it stays kNone
        // and is reported below.
        if (world.audio && verdicts.decodes(path)) stream = world.audio->create_stream(path);
        if (stream == Audio::kNone) {
            print(world, "!!! Unable to create audio stream for " + file);
            failed = 1;
            continue;
        }
        const std::string key = number_text(snd);
        // An earlier pack may already have replaced this sound, and its stream has to be freed
        // before the entry is overwritten, or its number would be lost.
        if (const auto old = map.find(key); old != map.end() && world.audio)
            world.audio->destroy_stream(static_cast<int>(old->second));
        map[key] = stream;
    }
    return failed;
}

int load_custom_area_colors(World& world, const std::string& file) {
    return load_colours(world, file, run_globals(world).customareacolors);
}
int load_custom_shadow_colors(World& world, const std::string& file) {
    return load_colours(world, file, run_globals(world).customshadowcolors);
}

void load_resourcepacks(UberCont& uc) {
    World& w = uc.world();
    drop_icons(w);
    pack_globals(w).Resourcepacks.clear();
    discard_custom_sounds(w);
    sprite_globals(w).customSprites.clear();
    run_globals(w).customareacolors = Value::object();
    run_globals(w).customshadowcolors = Value::object();
    const std::string dir = pack_directory(w);
    // Without a data folder the load ends here, with the list and tables already emptied.
    if (dir.empty()) return;
    dir_create(dir);
    load_resourcepacks_from(uc, dir + "/");
}

void load_resourcepacks_from(UberCont& uc, const std::string& path) {
    World& w = uc.world();
    Game& g = game(w);
    print(w, "Loading resourcepacks at " + path);
    std::vector<std::pair<std::string, double>> failed_lines;
    bool any_failed = false;
    std::size_t n = 0;
    OggVerdicts verdicts(w); // one checking child for the whole load
    for (const std::string& f : pack_folders(path)) {
        // Counts before the test, so packs 1 to 256 load and the 257th ends the loop.
        if (++n > kMaxPacks) break;
        // Emptied for each pack, so that after its loaders have run the log holds this pack's
        // lines and not those of the one before.
        g.console_log.clear();
        print(w, "Loading pack \"" + f + "\"");
        Resourcepack pack;
        pack.id = f;
        pack.name = f;
        pack.path = path + f + "/";
        read_meta(w, pack);
        // The mere presence of disable.d turns the pack off; its content is not read. The pack
        // still gets a record, so it can be listed.
        pack.active = file_exists(pack.path + "disable.d") ? 0 : 1;
        if (w.renderer && file_exists(pack.path + "icon.png"))
            pack.icon = w.renderer->sprite_add(pack.path + "icon.png", 1, 0, 0);
        // The file's presence alone makes the pack non-local. If it fails to parse, info stays an
        // empty object and the pack still counts as non-local.
        if (file_exists(pack.path + "githubdata.json")) {
            pack.local = false;
            std::string why;
            auto info = pack_json_file(pack.path + "githubdata.json", why);
            if (info && info->is_object()) pack.info = std::move(*info);
            else
                printc(w, "[!] githubdata.json is present, but parse failed: " + (info ? "not a JSON object" : why),
                       log_colour::yellow);
        }
        // Sums the loaders' results; only whether the sum is above zero matters later. An inactive
        // pack runs no loader and so stays at 0.
        int failures = 0;
        if (pack.active) {
            if (dir_exists(pack.path + "usersprites")) failures += load_custom_sprites(w, pack.path + "usersprites");
            if (dir_exists(pack.path + "usersounds")) failures += load_custom_sounds(w, pack.path + "usersounds", &verdicts);
            if (dir_exists(pack.path + "localizations"))
                failures += load_custom_locales(uc, pack.path + "localizations");
            if (file_exists(pack.path + "areacolors.json"))
                failures += load_custom_area_colors(w, pack.path + "areacolors.json");
            if (file_exists(pack.path + "shadowcolors.json"))
                failures += load_custom_shadow_colors(w, pack.path + "shadowcolors.json");
        }
        // Read before the record is moved into the list, after which pack must not be relied on.
        const bool local = pack.local;
        pack_globals(w).Resourcepacks.push_back(std::move(pack));
        if (local && failures > 0) {
            // Kept aside: the next pack empties the ring again.
            const auto& ring = g.console_log;
            std::vector<std::pair<std::string, double>> mine;
            for (std::size_t i = 0; i < ring.size(); ++i) mine.emplace_back(ring.lines()[i], ring.colours()[i]);
            // The message box appears once for each failing pack, while the console build waits
            // until the loop ends and opens the console once.
            if (!g.load.pc_build) report(w, mine);
            failed_lines.insert(failed_lines.end(), mine.begin(), mine.end());
            any_failed = true;
        }
    }
    // The log now holds only the last pack's lines, so it is refilled with those of every failed
    // local pack, in load order and with their colours.
    if (any_failed) {
        g.console_log.clear();
        for (const auto& [text, colour] : failed_lines) g.console_log.append(text, colour);
        if (g.load.pc_build) report(w, failed_lines);
    }
}

void discard_custom_sounds(World& world) {
    auto& map = sound_globals(world).customSounds;
    // Only numbers in the stream range, from kStreamBase up to but not including kVoiceBase, are
    // destroyed. The table is cleared even without audio.
    if (world.audio)
        for (const auto& [id, stream] : map)
            if (stream >= Audio::kStreamBase && stream < Audio::kVoiceBase)
                world.audio->destroy_stream(static_cast<int>(stream));
    map.clear();
}

void resourcepack_temp_cleanup(World& world) {
    const std::string& root = game(world).data_dir();
    // An empty root gives no folder to keep the deletion inside, so nothing is removed.
    if (root.empty()) return;
    for (const char* folder : {"replacedsprites", "_install", "_download"})
        files::remove_tree_inside(root, folder);
}

} // namespace hvx
