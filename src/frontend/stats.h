#pragma once
// The statistics screen: the overall page and one page per unlocked
// character, the unlock progress as a percentage, and the two time texts.
#include "core/progress.h"
#include "engine/instance.h"
#include "engine/world.h"
#include "frontend/menu_button.h"
#include "player/races.h"

#include <array>
#include <string>

namespace hvx {

// "hh:mm:ss" from whole seconds.
std::string scrTime(double seconds);
// "mm:ss.hh" from frames.
std::string scrTimeSpeedrun(double frames);
// "008%": the share rounded, at least three digits.
std::string unlock_percent(double count, double maximum);

// The start-up progress count (at most 180); grants achievement 43 when full.
void scrInitStats(World& world, const ProgressFields& self);
// The overall count out of 183: the start-up one plus characters 14, 15 and hard mode.
struct Progress {
    double count = 0, maximum = 0;
};
Progress overall_progress(const ProgressFields& self);
// A character's own count out of 15.
double race_progress(const ProgressFields& self, int race);

// The per-character counter's line on its page: label and value, or an
// empty label when the character has none or it is 0.
struct UniqueLine {
    std::string label, value;
};
UniqueLine unique_stat_line(const ProgressFields& self, int race);

class DrawStats : public Instance, public ProgressFields {
    HVX_OBJECT(DrawStats, Instance)
  public:
    void create() override;
    void step() override;
    void draw() override;

    double select = 0, progress = 0, maxprogress = 0, maxraceprogress = 15;
    std::array<double, 16> race_prog{};
    std::string time;
    std::array<std::string, 16> baked_tottime, baked_fastest;
    CharacterTable races;

    // The text cursor: 8-px lines in a column at `statx`.
    double statx = 0, staty = 0, line = 0;
    void draw_stat_header(const std::string& text);
    void draw_stat(const std::string& label, const std::string& value);

  private:
    void overall_page();
    void character_page(int race);
    void column(double x);
    std::string race_name(double race) const;
};

// One character button of the statistics screen.
class StatChar : public Instance {
    HVX_OBJECT(StatChar, Instance)
  public:
    void create() override;
    void leftPressed() override;
    void draw() override;
    double num = 0, selected = 0;
};

} // namespace hvx
