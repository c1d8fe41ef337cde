#include "modding/resource_packs.h"

#include "core/files_gate.h"
#include "engine/data/files.h"
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "render/snd.h"

namespace hvx {

HVX_REGISTER(ResourcepackManager)

void load_resourcepacks(UberCont& uc) {
    World& w = uc.world();
    if (const auto folder = data_file(w, "resourcepacks")) dir_create(*folder);
    // Each active pack folder is loaded here once the pack format is in.
}

void discard_custom_sprites(World& world) {}
void discard_custom_sounds(World& world) {
    auto& map = sound_globals(world).customSounds;
    if (world.audio)
        for (const auto& [id, stream] : map)
            if (stream >= Audio::kStreamBase && stream < Audio::kVoiceBase)
                world.audio->destroy_stream(static_cast<int>(stream));
    map.clear();
}

void resourcepack_temp_cleanup(World& world) {
    const std::string& root = game(world).data_dir();
    if (root.empty()) return;
    for (const char* folder : {"replacedsprites", "_install", "_download"}) files::remove_tree_inside(root, folder);
}

} // namespace hvx
