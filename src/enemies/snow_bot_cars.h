#pragma once
// The frozen city's snow bot with a car in its arms, and the car it throws.
// Thin until the snow bot is built; the shadow layer draws both.
#include "engine/instance.h"

namespace hvx {

HVX_KIND(SnowBotCar, Instance)
HVX_KIND(CarThrow, Instance)

} // namespace hvx
