#pragma once
// The character select at the campfire: the controller `Menu` with the
// portrait, name and ability texts, the row of character buttons and the
// start button.
#include "engine/instance.h"
#include "engine/value.h"
#include "frontend/menu_button.h"
#include "player/ids.h"
#include "player/races.h"

#include <array>
#include <string>

namespace hvx {

class Menu : public Instance {
    HVX_OBJECT(Menu, Instance)
  public:
    void create() override;
    // 10 tidies the scene three frames in; 11 clears the hint.
    void alarm(int n) override;
    // 0: presses the buttons of the characters the player records hold.
    void user(int n) override;
    void draw() override;
    void drawGui() override;

    double widescreen = 36;
    double race = 0;
    // The scene's figures by CharacterId (`char`): 0 the fire, noone for none.
    std::array<InstId, 16> char_{};
    std::string hint;
    double port_x = 0;
    std::array<double, 4> ports_x{};
    double splat_index = 0, dailylistfavor = 0, weekly = 0;
    double loadout = 0, loadout_frame = 0, loadout_wep = 0, loadout_skin = 0, loadout_crown = 1;
    // The old crown step's choice (0 random) and `mode` 2 while it shows.
    double crown = 1, mode = 0;
    CharacterTable races;

    static constexpr double kHintFrames = 90;

  private:
    void make_buttons();
    void weekly_preset();
    void place_buttons();
    void glide_camera();
    void draw_portrait_and_texts();
};

// One character button of the row.
class CharSelect : public ParButton {
    HVX_OBJECT(CharSelect, ParButton)
  public:
    void create() override;
    void draw() override {} // the menu draws the row
    void leftPressed() override;

    double num = 0, pos = 0, selected = 0;
    CharacterTable races;
};

// The start button; it pulses once after each selection.
class GoButton : public Instance {
    HVX_OBJECT(GoButton, Instance)
  public:
    void create() override;
    void draw() override {} // the menu draws it in its place
    void animationEnd() override;
    void leftPressed() override;
    void pulse();
};

// Tells the other co-op peers what the local record chose.
void send_player_choice(World& world, const Value& rec);
// The local player's record in `UberCont.playerinstances`, or nullptr.
Value* local_player_record(World& world);
// The weekly preset's fields as this screen takes them: a field outside
// its set (not a whole number, or naming nothing) takes its default.
struct WeeklyPreset {
    double race = 1, cwep = 1, skin = 0, crown = 1;
};
WeeklyPreset weekly_preset_of(const Value& weekly_data);

} // namespace hvx
