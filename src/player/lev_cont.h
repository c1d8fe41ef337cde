#pragma once
// The level-up screen: one controller, a row of offer icons and the short
// announcement lines. The offers come only from the run seed and the run's
// counters, so one run state always shows one offer.
#include "engine/instance.h"
#include "player/ids.h"

#include <array>
#include <string>

namespace hvx {

class World;
class SkillIcon;

class LevCont : public Instance {
    HVX_OBJECT(LevCont, Instance)
public:
    void create() override;
    void destroy() override;
    void step() override;
    void draw() override;
    void drawGui() override;

    std::array<double, 16> mutseed{};
    double placeonpatience = 0;
    double splat = 0;
    double appear = 0;

private:
    void lay_out();
    void lay_out_crowns();
    void lay_out_mutations();
    void lay_out_ultras();
    void april_fools();
    std::string title_line(World& w) const;
};

// One announced name; blinks while it fades and removes itself.
class SkillText : public Instance {
    HVX_OBJECT(SkillText, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;

    std::string txt;
    double disappear = 0;
};

// Announces a name (a table key, localised when drawn).
SkillText& make_skill_text(World& world, std::string txt);
// Every announcement line, in the screen overlay.
void draw_skill_texts(World& world);

// The mutation for the SkillIcon being filled (its `skill` still -1), drawn
// on the runtime's random source: at most 100 draws.
MutationId scrDecideSkill(World& world);

// After a pick: the next screen while choices remain, else the generator.
void level_up_continue(World& world);

} // namespace hvx
