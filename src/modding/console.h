#pragma once
// The debug console: at most one, persistent. It shows the log ring, takes
// a typed line and runs the developer commands on it.
#include "engine/instance.h"
#include "engine/value.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

class Renderer;

class Console : public Instance {
    HVX_OBJECT(Console, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void drawGuiEnd() override;

    // The bit of `flags` that makes every level build in one step.
    static constexpr double kInstantGen = 2;

    std::vector<std::string> history; // entered lines, oldest first
    double historypos = 0;
    std::string laststr;
    double flags = 0;
    std::string cursor = "|";
    Value seed; // null until the seed command sets it
    double open = 0;
    double width = 0, height = 0; // the overlay size at creation
    double command_binding = 0;
    std::string bound_command;
    // What the weapon gift gave each player last (its `_debuglastwep`).
    std::map<InstId, double> debuglastwep;

private:
    void feedback(bool opening);
    bool on_phone();
    // The phones' "~" button, top right of the overlay.
    bool shows_open_button();
    bool in_open_button(double x, double y) const;
    void draw_panel(Renderer& r);
    void draw_open_button(Renderer& r);
    void instant_generation();
};

// Runs one command line as the console; 1 when its word is not a command.
double handle_console_command(Console& self, const std::string& line);

// The words joined by blanks: a number above 0.5 as that number, else the
// index of the first name equal to the upper-cased text, else -1.
double scrContentIdByName(const std::vector<std::string>& words, const std::vector<std::string>& names);

// The object type the spawn words name (from the second word on, taking
// words up to the first that reads as a number above 0.5, which stays as
// the count); nullptr when none. Taken words leave the list.
const TypeInfo* scrParseSpawn(World& world, std::vector<std::string>& words);

// Every piece between the separators, empty ones too; at least one.
std::vector<std::string> string_split_array(std::string_view text, char separator);

} // namespace hvx
