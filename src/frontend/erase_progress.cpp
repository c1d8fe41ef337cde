#include "frontend/erase_progress.h"

#include "core/game.h"
#include "core/rooms.h"
#include "core/save.h"
#include "engine/data/files.h"
#include "modding/console.h"

namespace hvx {

void scrEraseProgress(UberCont& uc) {
    World& w = uc.world();
    const Value seed = save_get_val(w, "etc", "seed", -1);
    uc.saveData = Value::object();
    uc.saveData["etc_seed"] = seed;
    if (const auto save = data_file(w, kMainSaveName); save && !uc.save_blocked) file_write_text(*save, "{}");
    uc.dont_save = 1;
    for (Instance* i : w.snapshot(w.all()))
        if (!i->is<Console>()) w.destroy(*i, false);
    room_goto(w, RoomId::romInit);
}

} // namespace hvx
