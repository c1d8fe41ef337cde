#pragma once
// The campfire scene's builder: a small night-desert level laid in one
// step from the run generator's pieces, then the character select.
#include "engine/instance.h"

namespace hvx {

class MenuGen : public Instance {
    HVX_OBJECT(MenuGen, Instance)
  public:
    void create() override;
    // 1 walls, 2 wall tops (again 30 frames after the build), 3 decoration.
    void alarm(int n) override;

    double dix = 0, diy = 0; // the offset of the last floor cluster

    static constexpr double kFloorGoal = 90;
    static constexpr int kMaxPasses = 100;

  private:
    void lay_clusters();
    void walk();
    void walls();
    void tops();
    void decorate();
};

// Removes every floor cell that overlaps an older one.
void remove_duplicate_floors(World& world);

} // namespace hvx
