/*
 * Turns manifest text into a table looked up by name or by number. Loading parses each line into a
 * record and passes it to add, the one place that changes the table and refuses clashes. Lines
 * with a fixed number go in at once; those marked "-" wait until the text ends, so they cannot
 * take a number that a later line claims. The name map holds only numbers, which index the vector
 * of records.
 */
#include "engine/audio/sound_table.h"

#include "engine/data/files.h"
#include "engine/data/lines.h"
#include "engine/log.h"

#include <array>

namespace hvx {

namespace {
struct CategoryName {
    SoundCategory category;
    std::string_view word;
};
// The words must stay string literals: sound_category_name hands out data() as a C string, which
// needs the terminating zero.
constexpr std::array<CategoryName, 9> kCategoryNames{{
    {SoundCategory::Generic, "generic"},
    {SoundCategory::Shot, "shot"},
    {SoundCategory::Hit, "hit"},
    {SoundCategory::Explosion, "explosion"},
    {SoundCategory::Pickup, "pickup"},
    {SoundCategory::Voice, "voice"},
    {SoundCategory::Interface, "interface"},
    {SoundCategory::Music, "music"},
    {SoundCategory::Ambience, "ambience"},
}};
} // namespace

bool parse_sound_category(std::string_view word, SoundCategory& out) {
    for (const auto& c : kCategoryNames)
        if (c.word == word) {
            out = c.category;
            return true;
        }
    return false;
}

const char* sound_category_name(SoundCategory c) {
    for (const auto& n : kCategoryNames)
        if (n.category == c) return n.word.data();
    return "generic";
}

bool SoundTable::load_manifest(const std::string& path) {
    const auto text = file_read_text(path);
    if (!text) {
        log_error("sound manifest: cannot read " + path);
        return false;
    }
    return load_manifest_text(*text, path);
}

bool SoundTable::load_manifest_text(std::string_view text, std::string_view origin) {
    std::vector<std::pair<SoundInfo, std::string>> automatic;
    for (LineReader in(text, origin); in.next();) {
        SoundInfo s;
        s.name = std::string(in[0]);
        if (in.size() < 3 || !parse_sound_category(in[2], s.category)) {
            log_error(in.where() + ": malformed sound line");
            continue;
        }
        // An optional length right after the category: "120s".
        if (const std::string_view len = in[3]; len.size() > 1 && len.back() == 's') {
            double secs = 0;
            // "0s", "601s" or a note that does not parse leaves seconds at 0 and is no error.
            if (parse_number(len.substr(0, len.size() - 1), secs) && secs > 0 && secs <= SoundTable::kMaxPlaceholderSeconds)
                s.seconds = secs;
        }
        if (in[1] == "-") {
            automatic.emplace_back(std::move(s), in.where());
            continue;
        }
        if (!parse_whole(in[1], s.number) || s.number < 0 || s.number > kMaxNumber) {
            log_error(in.where() + ": bad sound number " + std::string(in[1]));
            continue;
        }
        add(std::move(s), in.where());
    }
    for (auto& [s, where] : automatic) {
        // Read anew each time, since add grows the vector: with 0 and 5 listed, the first gets 6
        // and the next 7, while 1 to 4 stay empty.
        s.number = static_cast<int>(by_number_.size());
        add(std::move(s), where);
    }
    return true;
}

// The checks all come before the first change, so a refused entry leaves the table as it was.
bool SoundTable::add(SoundInfo info, std::string_view where) {
    if (by_name_.count(info.name)) {
        log_error(std::string(where) + ": sound " + info.name + " is listed twice");
        return false;
    }
    if (info.number > kMaxNumber) {
        log_error(std::string(where) + ": too many sounds");
        return false;
    }
    if (info.number < static_cast<int>(by_number_.size()) && by_number_[info.number].number >= 0) {
        log_error(std::string(where) + ": sound number " + std::to_string(info.number) + " is taken by " +
                  by_number_[info.number].name);
        return false;
    }
    // Gaps get default records numbered -1, the mark that get and for_each skip.
    if (info.number >= static_cast<int>(by_number_.size())) by_number_.resize(info.number + 1);
    // The name must be copied before the next line moves info away.
    by_name_.emplace(info.name, info.number);
    by_number_[info.number] = std::move(info);
    ++count_;
    return true;
}

int SoundTable::find(std::string_view name) const {
    const auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? kNoSound : it->second;
}

// The pointer leads into the vector, so a later load that grows it leaves the pointer dangling.
const SoundInfo* SoundTable::get(int number) const {
    if (number < 0 || number >= static_cast<int>(by_number_.size())) return nullptr;
    const SoundInfo& s = by_number_[number];
    return s.number >= 0 ? &s : nullptr;
}

} // namespace hvx
