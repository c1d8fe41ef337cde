#pragma once
// Sprites of kinds placed by generation: "spr" + kind + "Idle", else
// "spr" + kind; the mask falls back to a shared one so every placed thing
// can be found by the overlap tests even before it has art of its own.
#include "engine/instance.h"

#include <string_view>

namespace hvx {

void dress_kind(Instance& inst, std::string_view kind, std::string_view fallback_mask);
// Wears a sprite by name; one that exists is its own mask again.
void wear_sprite(Instance& inst, std::string_view name);

// The base of a placed kind whose only behaviour so far is its looks: its
// creation wears the sprite named after its type. Not an object type of its
// own: a kind built on it names Base as its parent in HVX_OBJECT.
template <class Base, const char* FallbackMask> class Dressed : public Base {
public:
    void create() override { dress_kind(*this, this->object_type().name, FallbackMask); }
};

} // namespace hvx
