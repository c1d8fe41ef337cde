/*
 * Registers SnowBotCar and CarThrow as the plain kinds the header declares.
 */
#include "enemies/snow_bot_cars.h"

namespace hvx {

HVX_REGISTER(SnowBotCar)
HVX_REGISTER(CarThrow)

} // namespace hvx
