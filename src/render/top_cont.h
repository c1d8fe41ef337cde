#pragma once
// The top overlay layer of a level or the campfire, above the wall tops:
// fog, crosshairs and player markers, the darkness composite, revive bars,
// the pause capture, spiral rings, floating texts, badges, swap flashes and
// the off-screen portal arrow; in the screen overlay the HUD, the touch
// controls, the run-mode badge and the run-history toggle, and last the
// picked mutations' announcements. Its step opens the game-over screen once
// the players are gone.
#include "engine/instance.h"

namespace hvx {

class TopCont : public Instance {
    HVX_OBJECT(TopCont, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void draw() override;
    void drawGui() override;
    void drawGuiEnd() override;
    void roomEnd() override;
    void cleanup() override;

    double darkness = 0;   // a dark level
    double dark = -1;      // the darkness mask surface, filled by the darkness pass
    double crosshair = 0;  // the crosshair style from the save
    double fogscroll = 0;  // 0 to 480
    double drawcontrols = 1;

    static constexpr double kFogTileW = 480, kFogTileH = 360;

private:
    void fog();
    void players();
    void darkness_composite();
    void revive_bars();
    void pause_capture();
    void floating();
    void portal_arrows();
    void run_mode_badge();
    void run_history_toggle();
    void free_mask();
};

} // namespace hvx
