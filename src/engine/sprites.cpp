#include "engine/sprites.h"

#include "engine/data/files.h"
#include "engine/log.h"

#include <sstream>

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
    std::istringstream in{std::string(text)};
    std::string line;
    int lineno = 0;
    struct Pending {
        SpriteInfo info;
    };
    std::vector<SpriteInfo> automatic;
    while (std::getline(in, line)) {
        ++lineno;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        SpriteInfo s;
        std::string num;
        if (!(ls >> s.name)) continue;
        if (!(ls >> num >> s.frames >> s.width >> s.height >> s.xorigin >> s.yorigin >> s.bbox_left >> s.bbox_top >>
              s.bbox_right >> s.bbox_bottom)) {
            log_error(std::string(origin) + ":" + std::to_string(lineno) + ": malformed sprite line");
            continue;
        }
        ls >> s.category;
        if (s.frames < 1 || s.width < 1 || s.height < 1) {
            log_error(std::string(origin) + ":" + std::to_string(lineno) + ": sprite needs frames and size");
            continue;
        }
        if (num == "-") {
            automatic.push_back(std::move(s));
            continue;
        }
        try {
            s.number = std::stoi(num);
        } catch (...) {
            s.number = -1;
        }
        if (s.number < 0 || s.number > 1000000) {
            log_error(std::string(origin) + ":" + std::to_string(lineno) + ": bad sprite number");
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
    if (auto it = by_name_.find(info.name); it != by_name_.end()) {
        // Replacing an entry keeps its number.
        info.number = it->second;
        by_number_[info.number] = std::move(info);
        return it->second;
    }
    if (info.number < 0) info.number = static_cast<int>(by_number_.size());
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

SpriteInfo* SpriteTable::get_mut(int number) {
    return const_cast<SpriteInfo*>(static_cast<const SpriteTable*>(this)->get(number));
}

} // namespace hvx
