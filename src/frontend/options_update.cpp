#include "frontend/options_update.h"

#include "core/game.h"
#include "core/localisation.h"
#include "core/options.h"
#include "render/mus_cont.h"

namespace hvx {

void scrOptionsUpdate(UberCont& uc) {
    World& w = uc.world();
    const double resolution = uc.opt_resolution;
    read_option_fields(w, uc, false);
    scrVolume(w);
    if (uc.opt_resolution != resolution) scr_apply_view_size(w, false);
    if (volume_keys_platform(w)) game(w).host->set_volume_control(volume_control_option(w));
    // A code whose table only a resource pack brings stays saved as chosen.
    scrLanguageSet(uc, uc.opt_language, false);
}

} // namespace hvx
