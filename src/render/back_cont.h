#pragma once
// The per-level camera and background controller: it moves the camera held
// in UberCont toward the local player (look-ahead to the aim, a pull toward
// the level exit or the seat fights, the kick and the shake), decays the
// kick and the shake that everything else adds to, picks the area's shadow
// tint, makes the area's weather, brings the crib's car back and draws the
// scorch tops and the shadow layer.
#include "engine/instance.h"

namespace hvx {

class World;
class Player;
class UberCont;

class BackCont : public Instance {
    HVX_OBJECT(BackCont, Instance)
public:
    void create() override;
    void step() override;
    void endStep() override;
    void alarm(int n) override;
    void draw() override;
    void cleanup() override;

    double viewx2 = 0, viewy2 = 0; // the camera kick in pixels
    double shake = 0;              // the screen shake, 0 or more
    double shadow_color = 0;       // the area's shadow tint (blue in the top byte)
    double shad = -1;              // the shadow layer's surface, refilled by the shadow pass
    double area = 0;               // the area whose weather falls
    double screen = -1;            // unused, always -1

    // Shakes the screen more; nothing while no level has a camera.
    static void add_shake(World& world, double amount);

private:
    void follow(UberCont& uc, const Player& p);
    void decay(const UberCont& uc);
    void weather();
    void crib_car();
};

} // namespace hvx
