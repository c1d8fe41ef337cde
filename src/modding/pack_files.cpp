/*
 * Lists and reads the contents of a pack folder and turns pack JSON into values. Text from a file
 * and text already in memory go through the same parse, where size and nesting are checked on the
 * raw text first. Failures come back as an empty optional with a reason, the parser's exceptions
 * being caught there.
 */
#include "modding/pack_files.h"

#include "engine/data/files.h"
#include "core/files_gate.h"

#include <algorithm>
#include <cctype>

namespace hvx {

bool ends_with_nocase(std::string_view name, std::string_view ext) {
    if (name.size() < ext.size()) return false;
    const std::string_view tail = name.substr(name.size() - ext.size());
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    return std::equal(tail.begin(), tail.end(), ext.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::vector<std::string> pack_files(const std::string& folder, std::string_view ext, std::size_t max) {
    std::vector<std::string> out;
    for (std::string& name : dir_list(folder, "*", ListKind::Files)) {
        if (out.size() >= max) break;
        // The strict size test leaves out a file named just ".png" when ext is ".png".
        if (name.size() > ext.size() && ends_with_nocase(name, ext)) out.push_back(std::move(name));
    }
    return out;
}

std::vector<std::string> pack_folders(const std::string& folder) { return dir_list(folder, "*", ListKind::Folders); }

void pack_nomedia(const std::string& folder) {
    const std::string path = files::join(folder, ".nomedia");
    if (!file_exists(path)) file_write_text(path, "");
}

std::optional<Value> pack_json_parse(std::string_view text, std::string& why) {
    if (text.size() > kMaxPackJsonBytes) {
        why = "the text is larger than " + std::to_string(kMaxPackJsonBytes) + " bytes";
        return std::nullopt;
    }
    if (json_nests_deeper(text)) {
        why = "the text nests deeper than " + std::to_string(kMaxValueDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        why = e.what();
    }
    return std::nullopt;
}

std::optional<Value> pack_json_file(const std::string& path, std::string& why) {
    const auto text = file_read_text(path, kMaxPackJsonBytes);
    if (!text) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    // JSON forbids a raw line break inside a string, so joining the lines lets such a text parse;
    // positions in a parser error then count in the joined text.
    std::string joined;
    joined.reserve(text->size());
    for (char c : *text)
        if (c != '\n' && c != '\r') joined += c;
    return pack_json_parse(joined, why);
}

} // namespace hvx
