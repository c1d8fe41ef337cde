#pragma once
// The shipped sprite manifest, read once for every benchmark that needs masks and frames.
#include "engine/launch.h"
#include "engine/sprites.h"

#include <string>

namespace hvx::bench {

inline const SpriteTable& shipped_sprites() {
    static const SpriteTable t = [] {
        SpriteTable s;
        s.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        return s;
    }();
    return t;
}

} // namespace hvx::bench
