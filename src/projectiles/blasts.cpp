#include "projectiles/blasts.h"

namespace hvx {

HVX_REGISTER(Explosion)
HVX_REGISTER(SmallExplosion)
HVX_REGISTER(GreenExplosion)
HVX_REGISTER(PopoExplosion)
HVX_REGISTER(MeatExplosion)

} // namespace hvx
