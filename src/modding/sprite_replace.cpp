/*
 * Replaces the pixels of the game's sprites with images from a pack folder and can put the
 * built-in ones back. load_custom_sprites sorts files by name into whole strips, applied at once,
 * and single frames, gathered and applied after all files are read. Both ways first save the
 * built-in pixels and note the sprite number in the shared SpriteGlobals, from which
 * discard_custom_sprites restores them. sprite_strip_save goes the other way and writes a sprite
 * out as one horizontal strip.
 */
#include "modding/sprite_replace.h"

#include "core/game.h"
#include "core/print.h"
#include "core/utils.h"
#include "engine/data/files.h"
#include "core/files_gate.h"
#include "engine/gfx/renderer.h"
#include "modding/pack_files.h"

#include <algorithm>
#include <cctype>

namespace hvx {

SpriteGlobals& sprite_globals(World& world) { return game(world).part<SpriteGlobals>(); }

namespace {

// Keeps the game's own pixels the first time a sprite is replaced.
void remember_builtin(World& w, Renderer& r, int spr) {
    auto& saved = sprite_globals(w).builtin;
    // A sprite replaced before already holds a pack's pixels, and saving again would overwrite the
    // built-in ones with those.
    if (saved.contains(spr)) return;
    const SpritePixels* px = r.pixels(spr);
    if (!px) return;
    saved[spr] = {px->frames, px->xorigin, px->yorigin};
}

// 1 on failure.
int replace_strip(World& w, Renderer& r, int spr, const std::string& path, const std::string& file) {
    const int n = r.sprite_get_number(spr), fw = r.sprite_get_width(spr), fh = r.sprite_get_height(spr);
    const auto img = load_png(path);
    if (!img || n < 1) {
        printc(w, "[!!!] Unable to create sprite for " + file, log_colour::red);
        return 1;
    }
    // Integer division can hide a wrong width, so the full width is compared too: for 4 frames of
    // 16, an image 66 wide also gives 16, but 66 is not 64 and it is refused. The n < 1 test above
    // keeps the divisor from being zero.
    const int gw = img->w / n, gh = img->h;
    if (gw != fw || gh != fh || img->w != fw * n) {
        print(w, "[!!!]", file, "image is invalid. Requested dimensions:", fw, "x", std::to_string(fh) + ",", "got", gw,
              "x", gh);
        printc(w, "^^^ " + file + " is not being replaced", log_colour::red);
        return 1;
    }
    // Has to come before sprite_set_frames, while the old pixels are still in place.
    remember_builtin(w, r, spr);
    sprite_globals(w).customSprites.push_back(spr);
    if (!r.sprite_set_frames(spr, cut_strip(*img, n), r.sprite_get_xoffset(spr), r.sprite_get_yoffset(spr))) {
        printc(w, "[!!!] Failed to replace sprite " + file, log_colour::red);
        return 1;
    }
    return 0;
}

} // namespace

SpriteFile classify_sprite_file(const std::string& file, const std::function<bool(const std::string&)>& exists) {
    using K = SpriteFile::Kind;
    // Five characters is the shortest possible name, "s.png". The leading s must be lower case,
    // but the extension may be in either case.
    if (file.size() < 5 || file[0] != 's' || !ends_with_nocase(file, ".png")) return {};
    const std::string stem = file.substr(0, file.size() - 4);
    // The full name is tried first, so a sprite whose own name contains "_strip" or "_frame" is
    // still found.
    if (exists(stem)) return {K::strip, stem};
    // Whatever follows "_strip" is ignored, as the frame count comes from the sprite being
    // replaced.
    if (const auto at = stem.find("_strip"); at != std::string::npos) {
        const std::string name = stem.substr(0, at);
        return exists(name) ? SpriteFile{K::strip, name} : SpriteFile{K::unknown};
    }
    const auto at = stem.find("_frame");
    if (at == std::string::npos) return {K::unknown};
    const std::string name = stem.substr(0, at);
    if (!exists(name)) return {K::no_frame_sprite};
    // Collects every digit after "_frame" and drops other characters: sHero_frame03.png gives
    // "03", frame 3, and sHero_frame1b2.png gives frame 12. At most six digits reach stoi, so it
    // cannot overflow.
    std::string digits;
    for (char c : stem.substr(at + 6))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.empty()) return {K::bad_frame_number, name};
    // More digits than any frame count has: a frame past the end.
    const int frame = digits.size() > 6 ? kPastEveryFrame : std::stoi(digits);
    return {K::frame, name, frame};
}

int load_custom_sprites(World& world, const std::string& folder) {
    using K = SpriteFile::Kind;
    Renderer* r = world.renderer;
    pack_nomedia(folder);
    if (!r) return 0; // no pixels to replace (a tool or a test world)
    int failed = 0;
    // Sprite number, then frame number, to image. Grouping them lets each sprite be rebuilt once,
    // however many frame files it has.
    std::map<int, std::map<int, Image>> frames;
    const auto exists = [r](const std::string& name) { return r->sprite_find(name) >= 0; };
    const auto fail = [&](const std::string& line, double colour) {
        printc(world, line, colour);
        failed = 1;
    };
    for (const std::string& file : pack_files(folder, ".png", kMaxPackSpriteFiles)) {
        const SpriteFile f = classify_sprite_file(file, exists);
        const std::string path = files::join(folder, file);
        switch (f.kind) {
        case K::skip: break;
        case K::strip: failed |= replace_strip(world, *r, r->sprite_find(f.sprite), path, file); break;
        case K::no_frame_sprite:
            fail("[!] Couldn't find sprite for " + file + " to replace frames.", log_colour::yellow);
            break;
        case K::bad_frame_number: fail("[!!!] Failed to parse framecount of sprite " + file, log_colour::red); break;
        case K::frame:
            // Two files that name the same frame, such as _frame1 and _frame01, share one entry,
            // and the later one read wins.
            if (auto img = load_png(path)) frames[r->sprite_find(f.sprite)][f.frame] = std::move(*img);
            else fail("[!!!] Failed to load frame " + file + " to replace", log_colour::red);
            break;
        case K::unknown: fail("[!] Unable to find sprite named " + file, log_colour::yellow); break;
        }
    }
    // Runs after the strips are in place, so single frames are laid over the pack's own strip
    // whatever the file order.
    for (const auto& [spr, list] : frames) sprite_replace_frames(world, spr, list);
    return failed;
}

void sprite_replace_frames(World& world, int spr, const std::map<int, Image>& frames) {
    Renderer* r = world.renderer;
    if (!r) return;
    const int n = r->sprite_get_number(spr), w = r->sprite_get_width(spr), h = r->sprite_get_height(spr);
    // A sprite with no frames and no size has nothing to replace, so it is neither saved nor
    // listed.
    if (n == 0 && w == 0 && h == 0) return;
    remember_builtin(world, *r, spr);
    sprite_globals(world).customSprites.push_back(spr);
    std::vector<Image> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Starts from the current frame, so frames without a file keep their pixels. Only 0 to n -
        // 1 are looked up, which leaves a number past the end unused.
        Image frame = *r->sprite_frame(spr, i);
        if (const auto it = frames.find(i); it != frames.end()) {
            // Drawn as it is, from the frame's top-left corner, without size checks.
            frame.fill(0);
            // A 10 x 10 image on a 16 x 16 frame fills the corner and leaves the rest zero; a
            // larger one is cropped.
            const Image& src = it->second;
            for (int y = 0; y < std::min(h, src.h); ++y)
                for (int x = 0; x < std::min(w, src.w); ++x) frame.at(x, y) = src.at(x, y);
        }
        out.push_back(std::move(frame));
    }
    if (!r->sprite_set_frames(spr, std::move(out), r->sprite_get_xoffset(spr), r->sprite_get_yoffset(spr)))
        printc(world, "[!!!] Failed to replace sprite " + r->sprite_get_name(spr), log_colour::red);
}

bool sprite_strip_save(const Renderer& r, int spr, const std::string& path) {
    const int n = r.sprite_get_number(spr), w = r.sprite_get_width(spr), h = r.sprite_get_height(spr);
    if (n <= 0 || w <= 0 || h <= 0) return false;
    // Frames lie side by side, the layout replace_strip reads: with w = 16, column 3 of frame 2
    // lands at 35.
    Image strip(w * n, h);
    for (int i = 0; i < n; ++i) {
        const Image* f = r.sprite_frame(spr, i);
        if (!f) continue;
        for (int y = 0; y < std::min(h, f->h); ++y)
            for (int x = 0; x < std::min(w, f->w); ++x) strip.at(i * w + x, y) = f->at(x, y);
    }
    return save_png(strip, path);
}

// Restores the saved pixels and origins of the listed sprites, then empties the list. The saved
// copies stay, so a later replacement finds them and saves nothing again. A sprite listed twice is
// just restored twice, and with skip_restore the sprites keep their present pixels.
void discard_custom_sprites(World& world, bool skip_restore) {
    SpriteGlobals& s = sprite_globals(world);
    if (!skip_restore && world.renderer) {
        for (const int spr : s.customSprites) {
            const auto it = s.builtin.find(spr);
            if (it != s.builtin.end())
                world.renderer->sprite_set_frames(spr, it->second.frames, it->second.xorigin, it->second.yorigin);
        }
    }
    s.customSprites.clear();
}

} // namespace hvx
