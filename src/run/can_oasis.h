#pragma once
// The oasis marker: every chest of an area-1 level opened early. The level
// jumps to its boss, and the boss's death opens the way to the oasis while
// the marker lasts.
#include "engine/instance.h"

namespace hvx {

class CanOasis : public Instance {
    HVX_OBJECT(CanOasis, Instance)
public:
    void create() override;
    void alarm(int n) override;
    static constexpr double kLife = 300;
};

} // namespace hvx
