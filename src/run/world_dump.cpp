#include "run/world_dump.h"

#include "core/uber_cont.h"
#include "engine/data/files.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "run/game_cont.h"

namespace hvx {

namespace {
template <class T> void add_fields(Instance& inst, Value& out) {
    if (inst.is<T>()) out["fields"] = T::fields().write(static_cast<const T&>(inst));
}
} // namespace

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
    // Every type with a field table.
    add_fields<GameCont>(inst, e);
    add_fields<UberCont>(inst, e);
    add_fields<Player>(inst, e);
    return e;
}

Value world_json(World& w) {
    Value all = Value::array();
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
