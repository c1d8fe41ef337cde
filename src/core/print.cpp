#include "core/print.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/log.h"

namespace hvx {

std::string print(World& world, const std::string& text) {
    Game& g = game(world);
    if (uber(world)) {
        g.console_log.push_back(text);
        while (g.console_log.size() > 19) g.console_log.pop_front();
    }
    log_info(text);
    return text;
}

void print_error(Instance& caller, const std::string& text, bool force) {
    Game& g = game(caller);
    if (!force && !g.reported_errors.insert(caller.id).second) return;
    show_message(caller.world(), "Exception handled:\n\n" + text);
    log_error(text);
    g._KeyCont.press_paus[input_slot(g.load.index)] = 1;
}

} // namespace hvx
