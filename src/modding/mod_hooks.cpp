/*
 * Holds empty hooks and one routine that sets two copies of the program side by side. The hooks
 * have no state and return at once, so a call to one changes nothing until it gets a body. The
 * window routine runs in both copies and picks its role from the number of parameters.
 */
#include "modding/mod_hooks.h"

#include "core/game.h"
#include "core/print.h"
#include "engine/os/services.h"

namespace hvx {

void Mod_MenuCreate() {}
void ModScript0() {}
void ModScript1() {}
void ModScript2() {}
void ModScript3() {}
void ModScript4() {}
void ModScript5() {}
void ModScript6() {}
void ModScript7() {}
void ModScript8() {}
void ModScript9() {}
void ModScript10() {}
void ModScript11() {}
void ModScript12() {}
void ModScript13() {}
void ModScript14() {}
void ModScript15() {}
void ModScript16() {}
void ModScript17() {}
void ModScript18() {}
void ModScript19() {}
void ModScript20() {}
void ModScript25() {}
void ModScript26() {}
void ModScript27() {}
void ModScript28() {}
void ModScript29() {}
void ModScript30() {}
void ModScript31() {}
void ModScript32() {}
void ModScript33() {}
void ModScript34() {}
void ModScript35() {}
void ModScript36() {}
void ModScript37() {}
void ModScript38() {}
void ModScript39() {}
void ModScript40() {}
void ModScript41() {}
void ModScript42() {}
void ModScript43() {}
void ModScript44() {}
void ModScript45() {}
void ModScript46() {}
void ModScript47() {}
void ModScript48() {}
void ModScript49() {}
void ModScript50() {}

void open_two_windows(World& world, const std::string& program, const std::vector<std::string>& params, bool move) {
    if (!game(world).load.pc_build || !world.services) return;
    WindowControl& win = *world.services->window;
    win.set_fullscreen(false);
    // A window 1280 wide gives 672. Two windows that start at the same place end 1344 apart, which
    // leaves a gap of 64 between them.
    const int step = win.width() / 2 + 32;
    // The count decides, not the word "-second": three parameters plus that word make four, which
    // takes the other branch.
    if (params.size() <= 3) {
        win.set_caption("Primary");
        std::string shown = program;
        for (const auto& p : params) shown += " " + p;
        print(world, shown);
        // Each parameter stays its own element, so one that holds a blank is not split; the joined
        // text is only for printing.
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), params.begin(), params.end());
        argv.emplace_back("-second");
        world.services->launcher.spawn(argv);
        if (move) win.set_position(win.x() - step, win.y());
    } else {
        win.set_caption("Secondary");
        if (move) win.set_position(win.x() + step, win.y());
    }
    win.set_fullscreen(false);
}

} // namespace hvx
