/*
 * Registers the two co-op object types and has protowep checked by proto_weapon_ok.
 */
#include "coop/coop_kinds.h"

#include "core/id_fields.h"
#include "world/proto_chest.h"

namespace hvx {

HVX_REGISTER(CoopController)
HVX_REGISTER(CoopMenu)
HVX_FIELDS(CoopController, t) {
    checked_field(t, "protowep", &CoopController::protowep, proto_weapon_ok);
}

} // namespace hvx
