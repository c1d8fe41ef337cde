#pragma once
// The run-mode choice after PLAY: normal, daily, weekly and hard runs.
#include "engine/value.h"
#include "frontend/menu_button.h"

namespace hvx {

enum class RunMode { normal = 0, daily = 1, weekly = 2, hard = 3 };

inline constexpr const char* kNoConnectionMessage = "Please check your network connection";

// One mode; its frame of `sprPlayButtons` is its mode.
class PlayButton : public MenuButtonLooks {
    HVX_OBJECT(PlayButton, ParButton)
  public:
    void create() override;
    void step() override;
    RunMode mode() const { return static_cast<RunMode>(static_cast<int>(image_index)); }

    double wait = 7;

  protected:
    void act() override;
    bool may_act() const override { return wait <= 0; }
    bool hover_sound_needs_landing() const override { return true; }
    double art() const override { return sprite_index; }
};

// PLAY: builds the choice, or starts a normal run at once when only one
// mode can be offered.
void scrPlayChoice(World& world);
// The modes the choice offers, in order.
std::vector<RunMode> offered_run_modes(World& world);
// Whether the device reports a network connection: never on a headless run
// that may not reach this machine.
bool has_connection(World& world);
// A fresh player record (`PlayerInstance`): character 0 is the random pick.
Value new_player_record(double index, double race = 0, double skin = 0);

} // namespace hvx
