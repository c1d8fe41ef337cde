/*
 * Sends lines to the process log and to a bounded console ring, and reports errors to the player
 * together with a pause press.
 */
#include "core/print.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/log.h"

namespace hvx {

void ConsoleLog::append(std::string text, double colour) {
    log_output.push_back(std::move(text));
    log_color.push_back(colour);
    // Both queues are popped together so that one index names a line and its colour; the 20th line
    // pushes out the first.
    while (log_output.size() > kLines) {
        log_output.pop_front();
        log_color.pop_front();
    }
}

void ConsoleLog::clear() {
    log_output.clear();
    log_color.clear();
}

std::string print_text(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return number_text(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    return value_dump(v);
}

std::string print_line(World& world, const std::string& text) {
    if (uber(world)) game(world).console_log.append(text, log_colour::white);
    log_info(text);
    return text;
}

void printc(World& world, const std::string& text, double colour) {
    game(world).console_log.append(text, colour);
    if (colour == log_colour::red) log_error(text);
    else if (colour == log_colour::yellow) log_warn(text);
    else log_info(text);
}

void print_error(Instance& caller, const std::string& text, bool force) {
    Game& g = game(caller);
    // The id set is consulted and filled by unforced calls only, so a forced report does not use
    // up an instance's single unforced one.
    if (!force && g.reported_errors.contains(caller.id)) return;
    g._KeyCont.press_paus[input_slot(g.load.index)] = 1;
    show_message(caller.world(), "Exception handled:\n\n" + text);
    log_error(text);
    if (!force) g.reported_errors.insert(caller.id);
}

} // namespace hvx
