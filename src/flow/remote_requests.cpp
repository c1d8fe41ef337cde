#include "flow/remote_requests.h"

#include "core/web_gate.h"
#include "frontend/hb_api.h"

namespace hvx {

double request_update_info(World& world) { return scrHttpGet(world, remote_file_url(world, "hvxmobile.json")); }

double request_pack_extra_list(World& world) {
    return scrHttpGet(world, remote_file_url(world, "hvxm_resourcepack_extra.json"));
}

} // namespace hvx
