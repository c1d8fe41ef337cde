#pragma once
// The 44 achievements: the table, granting with its banner, and the list
// screen that the main menu opens.
#include "core/progress.h"
#include "engine/instance.h"
#include "engine/world.h"

#include <array>
#include <string>

namespace hvx {

struct AchievementRow {
    const char* name;
    const char* text; // "#" breaks the line
    bool hidden;
};
extern const std::array<AchievementRow, kAchievementCount> kAchievementRows;

// The table as a screen shows it: upper-cased names and texts, which are
// hidden now (the seat boss and the unlocks show some), and what is earned.
struct AchievementTable {
    std::array<std::string, kAchievementCount> chiev_name, chiev_text;
    std::array<double, kAchievementCount> chiev_hide{}, chiev_have{};
    double max_achieves = kAchievementCount - 1;
    int earned() const;
};
// Earned from the save; the unlocks from `self`.
AchievementTable scrAchievements(World& world, const ProgressFields& self);

// Grants AchievementId n once; granting one already held does nothing.
// With the achievement option on, a banner shows it.
void scrAchievement(World& world, int n);

// One banner; the first one created shows first, the rest wait their turn.
class AchievementSplash : public Instance {
    HVX_OBJECT(AchievementSplash, Instance)
  public:
    void create() override;
    void endStep() override;
    void alarm(int n) override;
    void user(int n) override; // 0: drawn by the top layer
    void draw() override {}

    std::string str1 = "SOMETHING ACHIEVED!", str2 = "@sYAY!";
    double achiev = 0, ok = 0, index = 0;

    static constexpr double kFirstFrames = 90, kWaitingFrames = 300;
};

// The list of every achievement with the count earned.
class AchievementsMenu : public Instance {
    HVX_OBJECT(AchievementsMenu, Instance)
  public:
    void create() override;
    void step() override;
    void drawGui() override;
    void draw() override {}
    void globalDragging(const Gesture& g) override;

    double ypos = 0, speed = 0, earned = 0;
    AchievementTable table;

    static constexpr double kScrollEnd = 28 * 44 + 128;
};

} // namespace hvx
