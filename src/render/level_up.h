#pragma once
// The level-up badge on the first player: it plays for 20 frames, holds its
// frame for 60, then plays out and is gone. The top overlay layer draws it.
#include "engine/instance.h"

namespace hvx {

class LevelUp : public Instance {
    HVX_OBJECT(LevelUp, Instance)
  public:
    void create() override;
    void alarm(int n) override;
    void endStep() override;
    void animationEnd() override;
    void draw() override {}

    static constexpr double kSpeed = 0.4;
};

} // namespace hvx
