#pragma once
// The flower of 5-1 that asks to be fed with its feeder's health; fed four
// times it opens the way to the jungle.
#include "world/props.h"

#include <string>

namespace hvx {

class WepPickup;

class JungleFlower : public prop {
    HVX_OBJECT(JungleFlower, prop)
public:
    void create() override;
    void step() override;
    void on_weapon(WepPickup& p);

    double feed = 0;
    std::string name = "FEED"; // shown over it as it stands
};

inline constexpr double kFlowerFeeds = 4;

} // namespace hvx
