#pragma once
// A chunk of broken wall: it flies, leaves dust, and hurts small things it
// strikes hard enough.
#include "engine/instance.h"

namespace hvx {

class hitme;

class Debris : public Instance {
    HVX_OBJECT(Debris, Instance)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override; // 0: its life ends; 1: a dust puff while it moves
    void on_explosion(Instance& blast);
    void on_wall(Instance& wall);
    void on_hitme(hitme& other);
    double size = 1;
};

} // namespace hvx
