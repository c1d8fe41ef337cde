#pragma once
// The labs' turrets. Their own fight comes with the labs' enemies; the
// loop boss of the labs summons them already.
#include "enemies/kinds.h"

namespace hvx {

class Turret : public UnbuiltEnemy {
    HVX_OBJECT(Turret, enemy)
};

} // namespace hvx
