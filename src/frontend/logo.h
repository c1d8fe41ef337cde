#pragma once
// The title and the main-menu buttons it reveals. Thin: the logo animation
// and the buttons' choices come with the front end.
#include "engine/instance.h"

namespace hvx {

class Logo : public Instance {
    HVX_OBJECT(Logo, Instance)
public:
    void create() override;
    // Alarm 1, the reveal: the five main-menu buttons, then the logo goes.
    void alarm(int n) override;
};

class MainMenuButton : public Instance {
    HVX_OBJECT(MainMenuButton, Instance)
public:
    double light = 0, gpadsel = 0;
};

} // namespace hvx
