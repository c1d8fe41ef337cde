#pragma once
// Still pictures on the floor that last until the level ends.
#include "engine/instance.h"

namespace hvx {

// Not an object type of its own: wears "spr" + its kind, frame still.
class Decal : public Instance {
public:
    void create() override;
};

#define HVX_DECAL_KIND(Name)                                                                                           \
    class Name : public Decal {                                                                                        \
        HVX_OBJECT(Name, Instance)                                                                                     \
    };

// An opened chest; the chest gives it its opened sprite.
HVX_DECAL_KIND(ChestOpen)
// Blast marks, and the fire trap's mark on its wall.
HVX_DECAL_KIND(Scorch)
HVX_DECAL_KIND(Scorchmark)
HVX_DECAL_KIND(TrapScorchMark)

// MELTING's splat: a random frame, big with HALVORAX BUTT.
class MeltSplat : public Decal {
    HVX_OBJECT(MeltSplat, Instance)
public:
    void create() override;
};

// A floor detail in the area's own sprite; none on style-B floors outside
// the frozen city, none where the area has no details.
class Detail : public Decal {
    HVX_OBJECT(Detail, Instance)
public:
    void create() override;
};

} // namespace hvx
