#pragma once
// The offers of the level-up screen. The pointer, a finger or the gamepad
// selects an icon and a press on the selected one applies it for every
// player, spends the choice and opens what comes next.
#include "engine/instance.h"
#include "player/ids.h"

#include <cstdint>
#include <string>

namespace hvx {

class World;
class GameCont;

// What the three kinds share: place, selection and slide-in.
class LevelIcon : public Instance {
    HVX_OBJECT(LevelIcon, Instance)
public:
    void create() override;
    void draw() override;
    void pointerEnter() override;
    void pointerLeave() override;
    void leftPressed() override;

    // A press on the icon, as the pointer, a finger or the gamepad gives it.
    void press();
    // Carries the offer out (no message).
    virtual void apply() {}

    double num = 0;
    double selected = 0;
    double appeary = 0;
    bool drawn_once = false;

protected:
    // The co-op message kinds of this icon: highlight, then chosen.
    virtual std::uint8_t highlight_kind() const { return 0; }
    virtual double offer() const { return 0; }
    virtual int frame() const { return 0; }
    virtual double tick_sound() const;
    virtual bool hover_on_press() const { return false; }
    // The name and description keys of the offer.
    virtual void texts(std::string&, std::string&) const {}
    // The sliding crown ignores presses.
    virtual bool pressable() const { return true; }
    virtual double desc_dx() const { return 0; }
    virtual bool desc_waits_for_slide() const { return true; }
    void select_only();
    void send(std::uint8_t kind) const;
};

class SkillIcon : public LevelIcon {
    HVX_OBJECT(SkillIcon, LevelIcon)
public:
    void create() override;
    void apply() override;
    double skill = -1; // MutationId; -1 until drawn

protected:
    std::uint8_t highlight_kind() const override { return 20; }
    double offer() const override { return skill; }
    int frame() const override;
    bool hover_on_press() const override { return true; }
    void texts(std::string& name, std::string& text) const override;
};

class UltraIcon : public LevelIcon {
    HVX_OBJECT(UltraIcon, LevelIcon)
public:
    void create() override;
    void apply() override;
    double race = 0; // the row: the first player's character, 0 for the co-op row

protected:
    std::uint8_t highlight_kind() const override { return 22; }
    double offer() const override { return num; }
    int frame() const override;
    void texts(std::string& name, std::string& text) const override;
    bool desc_waits_for_slide() const override { return false; }

private:
    void redeem(World& w, GameCont& gc);
};

class CrownIcon : public LevelIcon {
    HVX_OBJECT(CrownIcon, LevelIcon)
public:
    void create() override;
    void apply() override;
    double crown = 1; // CrownId

protected:
    std::uint8_t highlight_kind() const override { return 24; }
    double offer() const override { return crown; }
    int frame() const override;
    double tick_sound() const override;
    void texts(std::string& name, std::string& text) const override;
    bool pressable() const override { return drawn_once && appeary == 0; }
    double desc_dx() const override { return 1; }
};

// The level-up co-op messages, kinds 20-25.
namespace levelup_msg {
inline constexpr std::uint8_t skill_highlight = 20, skill_chosen = 21, ultra_highlight = 22, ultra_chosen = 23,
                              crown_highlight = 24, crown_chosen = 25;
}

// The gamepad's part on the level-up screen: h moves the selection over
// the icons in creation order (wrapping) and presses the icon it reaches;
// confirm presses the selected one. False when no icon is up.
bool levelup_pad_nav(World& world, double& gamepad_sel, int h, bool confirm);

// A level-up message from another peer: selects or applies the offer on
// screen; an offer not on screen does nothing. False for another kind.
bool levelup_receive(World& world, std::uint8_t kind, std::uint8_t offer);

} // namespace hvx
