#pragma once
// The title: the logo drops in frame by frame, a press reveals the main menu.
#include "engine/instance.h"

namespace hvx {

class Logo : public Instance {
    HVX_OBJECT(Logo, Instance)
  public:
    void create() override;
    void step() override;
    // Alarm 0 is the next step of the drop-in; alarm 1 reveals the main
    // menu (run at once, it shows the menu without the title).
    void alarm(int n) override;
    void draw() override;
    void destroy() override;

    // A press (click, touch or the confirm button) on the shown title.
    void press();

    double shake = 0, wave = 0;

    static constexpr int kLastFrame = 7;

  private:
    void drop_in();
};

} // namespace hvx
