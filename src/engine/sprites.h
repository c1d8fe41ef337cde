#pragma once
// The sprite manifest: every sprite and mask the game names, with frames,
// size, origin and collision box. Sprites are known by name and by number;
// a name not in the manifest does not exist. Pixels live with the renderer.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hvx {

// What one manifest may ask for over all its entries (256 MB of RGBA); the
// bound of one entry is kMaxSpritePixels (engine/gfx/image.h).
constexpr std::uint64_t kMaxManifestPixels = std::uint64_t(1) << 26;

struct SpriteInfo {
    std::string name;
    int number = -1;
    int frames = 1;
    int width = 16, height = 16;
    double xorigin = 0, yorigin = 0;
    // Inclusive pixel box relative to the sprite's top-left corner.
    int bbox_left = 0, bbox_top = 0, bbox_right = 15, bbox_bottom = 15;
    std::string category;
};

class SpriteTable {
public:
    // Manifest lines: name number frames width height xorigin yorigin
    // bbox_left bbox_top bbox_right bbox_bottom category; number may be "-"
    // for "next free number". '#' starts a comment. Bad lines are reported
    // and skipped, as are entries of more than kMaxSpritePixels (frames x
    // width x height) and those past kMaxManifestPixels for the whole text.
    // Returns false when the file cannot be read.
    bool load_manifest(const std::string& path);
    bool load_manifest_text(std::string_view text, std::string_view origin = "manifest");

    // Adds or replaces an entry; returns its number.
    int add(SpriteInfo info);

    // -1 when there is no such sprite.
    int find(std::string_view name) const;
    const SpriteInfo* get(int number) const {
        if (number < 0 || number >= static_cast<int>(by_number_.size())) return nullptr;
        const auto& s = by_number_[static_cast<std::size_t>(number)];
        return s.number >= 0 ? &s : nullptr;
    }
    SpriteInfo* get_mut(int number);
    bool exists(int number) const { return get(number) != nullptr; }
    std::size_t size() const { return count_; }
    // Counts additions and handed-out writable entries: what was worked out
    // from an entry holds while this stays the same.
    std::uint64_t changes() const { return changes_; }
    int max_number() const { return static_cast<int>(by_number_.size()) - 1; }

    template <class F> void for_each(F&& f) const {
        for (const auto& s : by_number_)
            if (s.number >= 0) f(s);
    }

private:
    std::vector<SpriteInfo> by_number_;
    std::unordered_map<std::string, int> by_name_;
    std::size_t count_ = 0;
    std::uint64_t changes_ = 0;
};

// The sprite a field holding a sprite number names, or nullptr (no table,
// no such sprite, or a value that is no sprite number at all).
inline const SpriteInfo* sprite_at(const SpriteTable* table, double number) {
    if (!table || !(number >= 0 && number < 2147483647.0)) return nullptr;
    return table->get(static_cast<int>(number));
}

} // namespace hvx
