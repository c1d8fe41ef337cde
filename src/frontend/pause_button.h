#pragma once
// The buttons of the pause screen. Thin: the kinds the pause, resume,
// restart and quit requests need; drawing comes with the front end.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

enum class PauseButtonKind { menu = 0, retry = 1, settings = 2, resume = 3, back = 4, confirm_menu = 5,
                             confirm_restart = 6 };

class PauseButton : public Instance {
    HVX_OBJECT(PauseButton, Instance)
public:
    void create() override;
    void step() override;
    void leftReleased() override;

    PauseButtonKind kind() const { return static_cast<PauseButtonKind>(static_cast<int>(image_index)); }

    double light = 0, clicked = 0, hover = 0, appear = 2;
};

PauseButton* make_pause_button(World& world, double x, double y, PauseButtonKind kind);
// The four main buttons near the view's corners (no RETRY in a daily run
// that is not weekly).
void scrMakePauseButtons(World& world);
// Leaves the pause.
void scrUnpause(World& world);

} // namespace hvx
