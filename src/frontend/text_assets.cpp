/*
 * Reads text records from the assets folder on first request and keeps them in the game's state,
 * so later calls for the same file do not touch the disk.
 */
#include "frontend/text_assets.h"

#include "core/game.h"
#include "core/print.h"
#include "core/files_gate.h"
#include "engine/data/files.h"

#include <map>

namespace hvx {

namespace {
struct TextAssets {
    std::map<std::string, Value> files;
};
} // namespace

const Value& text_asset(World& w, const std::string& file) {
    auto& files = game(w).part<TextAssets>().files;
    // Failed loads are kept too, as an empty record, so each is logged once and not retried.
    // std::map keeps the returned reference valid while other files are added.
    if (auto it = files.find(file); it != files.end()) return it->second;
    // A world set up without the shipped files (the level tools) has no texts.
    const std::string& dir = game(w).platform.assets_dir;
    if (dir.empty()) return files.emplace(file, Value::object()).first->second;
    const std::string path = files::join(dir, file);
    std::optional<Value> v;
    if (auto text = file_read_text(path, std::size_t(1) << 20)) v = value_parse(*text);
    if (!v || !v->is_object()) {
        printc(w, "Failed to load " + path + ": not a readable record of texts", log_colour::red);
        v = Value::object();
    }
    return files.emplace(file, std::move(*v)).first->second;
}

std::vector<std::string> text_lines(const Value& record, const std::string& member) {
    std::vector<std::string> out;
    if (!record.is_object() || !record.contains(member) || !record[member].is_array()) return out;
    // An entry that is not a string becomes an empty line, so later lines keep their position.
    for (const Value& line : record[member]) out.push_back(line.is_string() ? line.get<std::string>() : "");
    return out;
}

} // namespace hvx
