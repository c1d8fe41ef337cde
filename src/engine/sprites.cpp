/*
 * Reads the sprite manifest into a table indexed by number, with a second map from name to number.
 * Lines are checked one by one and passed to add, which settles clashes of name and number; a bad
 * line is logged and costs only itself. Slots without a sprite keep number -1, which is how
 * lookups tell a gap from an entry.
 */
#include "engine/sprites.h"

#include "engine/data/files.h"
#include "engine/data/lines.h"
#include "engine/gfx/image.h"
#include "engine/log.h"

namespace hvx {

bool SpriteTable::load_manifest(const std::string& path) {
    const auto text = file_read_text(path);
    if (!text) {
        log_error("sprite manifest: cannot read " + path);
        return false;
    }
    return load_manifest_text(*text, path);
}

bool SpriteTable::load_manifest_text(std::string_view text, std::string_view origin) {
    // Entries with "-" wait here until the numbered lines are in, so they cannot take a number a
    // later line asks for.
    std::vector<SpriteInfo> automatic;
    std::uint64_t total_pixels = 0;
    for (LineReader in(text, origin); in.next();) {
        SpriteInfo s;
        s.name = std::string(in[0]);
        if (in.size() < 11 || !parse_whole(in[2], s.frames) || !parse_whole(in[3], s.width) ||
            !parse_whole(in[4], s.height) || !parse_number(in[5], s.xorigin) || !parse_number(in[6], s.yorigin) ||
            !parse_whole(in[7], s.bbox_left) || !parse_whole(in[8], s.bbox_top) || !parse_whole(in[9], s.bbox_right) ||
            !parse_whole(in[10], s.bbox_bottom)) {
            log_error(in.where() + ": malformed sprite line");
            continue;
        }
        s.category = std::string(in[11]);
        if (s.frames < 1 || s.width < 1 || s.height < 1) {
            log_error(in.where() + ": sprite needs frames and size");
            continue;
        }
        // Every entry gets pixels at start-up: what one entry, and the whole
        // manifest, may ask for is bounded.
        const std::uint64_t pixels = std::uint64_t(s.frames) * std::uint64_t(s.width) * std::uint64_t(s.height);
        if (pixels > kMaxSpritePixels || total_pixels + pixels > kMaxManifestPixels) {
            log_error(in.where() + ": sprite " + s.name + " is too large (" + std::to_string(s.frames) + " x " +
                      std::to_string(s.width) + " x " + std::to_string(s.height) + " pixels)");
            continue;
        }
        // Counted before the number is checked, so a line rejected below still uses up part of the
        // manifest's allowance.
        total_pixels += pixels;
        if (in[1] == "-") {
            automatic.push_back(std::move(s));
            continue;
        }
        // The upper limit also bounds the table, which add resizes to reach the number.
        if (!parse_whole(in[1], s.number) || s.number < 0 || s.number > 1000000) {
            log_error(in.where() + ": bad sprite number");
            continue;
        }
        add(std::move(s));
    }
    for (auto& s : automatic) {
        s.number = -1;
        add(std::move(s));
    }
    return true;
}

int SpriteTable::add(SpriteInfo info) {
    ++changes_;
    if (auto it = by_name_.find(info.name); it != by_name_.end()) {
        // Replacing an entry keeps its number.
        info.number = it->second;
        by_number_[info.number] = std::move(info);
        return it->second;
    }
    // The next free number is the end of the table, not the first gap: adding 7 to a table of 3
    // leaves 3 to 6 empty, and the next automatic entry gets 8.
    if (info.number < 0) info.number = static_cast<int>(by_number_.size());
    // Resizing may move the entries, so a pointer from get or get_mut must not be kept across an
    // add.
    if (info.number >= static_cast<int>(by_number_.size())) by_number_.resize(info.number + 1);
    if (by_number_[info.number].number >= 0) {
        // Number taken: the newcomer moves to the end.
        info.number = static_cast<int>(by_number_.size());
        by_number_.resize(info.number + 1);
    }
    int n = info.number;
    by_name_[info.name] = n;
    by_number_[n] = std::move(info);
    ++count_;
    return n;
}

int SpriteTable::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? -1 : it->second;
}

// The change is counted when the pointer is handed out, not when it is written through, so fetch
// it afresh for each edit. Changing the name through it would leave by_name_ pointing from the old
// one.
SpriteInfo* SpriteTable::get_mut(int number) {
    ++changes_;
    return const_cast<SpriteInfo*>(static_cast<const SpriteTable*>(this)->get(number));
}

} // namespace hvx
