#pragma once
// The transition spiral: a tunnel of rings born at a wandering centre that
// grow outward, darkened while small, now and then lit by portal lightning,
// with area debris or stars drifting out and the crown and the players'
// portraits circling the centre. Shown between levels, behind the title and
// menus, during the credits and as the arena of the second seat fight.
#include "engine/instance.h"
#include "run/area_rows.h"

namespace hvx {

class SpiralCont : public Instance {
    HVX_OBJECT(SpiralCont, Instance)
public:
    void create() override;
    void step() override;
    void draw() override;

    // The spin angle is the controller's own image_angle; its position is
    // the spiral's centre in view coordinates.
    SpiralLook type = SpiralLook::rings;
    double time = 0;      // steps since creation
    double area = 0;      // the run's area at creation, 0 without a run
    double bossfight = 0; // 1: no debris (the credits, the second seat fight)
    double active = 0;    // 0 while the tunnel is being filled at creation

    static constexpr int kPrewarmSteps = 150;

private:
    void spawn_pieces();
    bool done() const;
};

// One ring. Its position is in view coordinates, its scale both axes (the
// growth reads the horizontal one), its image_angle the spin at its birth.
class Spiral : public Instance {
    HVX_OBJECT(Spiral, Instance)
public:
    void create() override;
    void step() override;
    void draw() override {} // the backdrop and the top layer draw the rings

    double grow = 0;
    double langle = 0; // the lightning's turn
    double lanim = 0;  // the lightning's frame: it shows between 0 and 6
    double lsound = 0; // 1 once the lightning's sound played

    bool lightning() const { return lanim > 0 && lanim < 6; }
};

// The whole backdrop in room space over the view, drawn as `self`: the
// controller, the level generator, the level-up screen, the second seat
// fight's arena, or the campfire menu, which keeps its own scene behind
// (no black fill, no lightning, no debris).
void scrDrawSpiral(Instance& self);

} // namespace hvx
