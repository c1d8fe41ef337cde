#pragma once
// The broken car of 3-1, repaired by a screwdriver into the car that drives
// to the mansion, and the parked cars of the crib that drive back.
#include "world/props.h"

#include <string>

namespace hvx {

class Shank;
class EnergyShank;

class CarVenus : public prop {
    HVX_OBJECT(CarVenus, prop)
public:
    void create() override;
    void beginStep() override;
    void destroy() override;
    void on_shank(Shank& s);
    void on_energy_shank(EnergyShank& s);
    // Replaced by a repaired car with its engine running.
    void repair();

    double screwed = 0;
};

class CarVenusFixed : public prop {
    HVX_OBJECT(CarVenusFixed, prop)
public:
    void create() override;
    void beginStep() override;
    void animationEnd() override;
    void destroy() override;
    void roomEnd() override;

    std::string name = "CAR"; // shown over it as it stands
};

// The repaired car's engine, looping until the car goes.
inline constexpr double kCarEngineLoop = 1070;

} // namespace hvx
