/*
 * Builds the dump from the inside out: write_world_dump asks world_json for the whole tree, which
 * calls instance_json on each instance and is then turned into text ending in a newline.
 */
#include "run/world_dump.h"

#include "engine/data/files.h"
#include "engine/fields.h"
#include "engine/sprites.h"

namespace hvx {

Value instance_json(Instance& inst) {
    Value e = Value::object();
    e["type"] = inst.object_name();
    e["id"] = inst.id;
    e["x"] = inst.x;
    e["y"] = inst.y;
    e["sprite_index"] = inst.sprite_index;
    const SpriteInfo* s = sprite_at(inst.world().sprites, inst.sprite_index);
    e["sprite"] = s ? Value(s->name) : Value();
    e["depth"] = inst.depth;
    e["active"] = inst.is_active();
    // A type without fields gets no "fields" key at all, rather than an empty one.
    if (!fields_of(inst).empty()) e["fields"] = fields_write(inst);
    return e;
}

Value world_json(World& w) {
    Value all = Value::array();
    // Works on a snapshot, so an entry may have been destroyed; exists() drops it.
    for (Instance* i : w.snapshot(w.all()))
        if (i->exists()) all.push_back(instance_json(*i));
    Value out = Value::object();
    out["frame"] = w.frame();
    const Room* room = w.room_info();
    out["room"] = room ? Value(room->name) : Value();
    out["instances"] = std::move(all);
    return out;
}

bool write_world_dump(World& w, const std::string& file) { return file_write_text(file, value_dump(world_json(w), 1) + "\n"); }

} // namespace hvx
