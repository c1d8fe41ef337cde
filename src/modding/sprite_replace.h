#pragma once
// Pack art in place of built-in sprites: whole strips and single frames,
// under the same sprite number, so nothing that draws a sprite knows about
// packs. The built-in pixels of a sprite are kept from its first
// replacement, so a restore always brings back the game's own art.
#include "engine/gfx/image.h"
#include "engine/world.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hvx {

class Renderer;

struct SpriteGlobals {
    // `global.customSprites`: every replacement since the last load, in order.
    std::vector<int> customSprites;
    // The built-in frames and origin of every sprite replaced since start-up.
    struct Saved {
        std::vector<Image> frames;
        double xorigin = 0, yorigin = 0;
    };
    std::map<int, Saved> builtin;
};
SpriteGlobals& sprite_globals(World& world);

// Most PNG files one pack folder may hold; the rest are passed over.
inline constexpr std::size_t kMaxPackSpriteFiles = 4096;

// What a file name in "usersprites/" asks for. Only names with a
// lower-case "s" first are considered; `exists` says whether a sprite of
// that name exists.
struct SpriteFile {
    enum class Kind { skip, strip, frame, no_frame_sprite, bad_frame_number, unknown } kind = Kind::skip;
    std::string sprite; // the sprite named (strip and frame)
    int frame = -1;     // frame files; kPastEveryFrame for a number too long to be one
};
inline constexpr int kPastEveryFrame = 1 << 24;
SpriteFile classify_sprite_file(const std::string& file, const std::function<bool(const std::string&)>& exists);

// Applies a pack's "usersprites/" folder; 1 when any file failed, else 0.
int load_custom_sprites(World& world, const std::string& folder);
// Rebuilds a sprite from frame images by index (a missing index keeps the
// sprite's own frame); frames at or past its count change nothing.
void sprite_replace_frames(World& world, int spr, const std::map<int, Image>& frames);
// Every frame side by side into one PNG; false for an empty sprite or a
// failed write.
bool sprite_strip_save(const Renderer& r, int spr, const std::string& path);
// Puts back the built-in art of every replaced sprite, unless skip_restore,
// and empties the list.
void discard_custom_sprites(World& world, bool skip_restore = false);

} // namespace hvx
