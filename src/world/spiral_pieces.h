#pragma once
// Pieces flying out of the transition spiral: debris of the area (now and
// then a creature) and stars. They grow as they fly outward; the spiral's
// own drawing shows them.
#include "engine/fields.h"
#include "engine/instance.h"

namespace hvx {

class SpiralPiece : public Instance {
public:
    void create() override;
    void draw() override {}
    // One step of the flight outward.
    void fly();
    double dist = 0, angle = 0, turnspeed = 0, rotspeed = 0, grow = 0;
    template <class T> static void fields(FieldTable<T>& t) {
        t.number("dist", &T::dist)
            .number("angle", &T::angle)
            .number("turnspeed", &T::turnspeed)
            .number("rotspeed", &T::rotspeed)
            .number("grow", &T::grow);
    }
};

class SpiralDebris : public SpiralPiece {
    HVX_OBJECT(SpiralDebris, Instance)
public:
    void create() override;
    void step() override;
    double still = 0; // a picture held in place (the credits' makers)
};

class SpiralStar : public SpiralPiece {
    HVX_OBJECT(SpiralStar, Instance)
public:
    void create() override;
    void step() override;
};

} // namespace hvx
