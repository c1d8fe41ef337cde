#include "run/pizza_entrance.h"

#include "world/looks.h"

namespace hvx {

HVX_REGISTER(PizzaEntrance)

void PizzaEntrance::create() { dress_kind(*this, "PizzaEntrance", "sprFloor2"); }

} // namespace hvx
