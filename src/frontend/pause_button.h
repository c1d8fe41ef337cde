#pragma once
// The buttons of the pause and game-over screens, their layouts and the
// way out of the pause.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

class UberCont;

enum class PauseButtonKind {
    menu = 0,
    retry = 1,
    settings = 2,
    resume = 3,
    back = 4,
    confirm_menu = 5,
    confirm_restart = 6
};

inline constexpr const char* kSavingTip = "CLOSE THE GAME DIRECTLY#TO SAVE CURRENT RUN";

class PauseButton : public Instance {
    HVX_OBJECT(PauseButton, Instance)
  public:
    void create() override;
    void step() override;
    void draw() override;
    void leftReleased() override;

    PauseButtonKind kind() const { return static_cast<PauseButtonKind>(static_cast<int>(image_index)); }
    // The game-over screen's run-history button: the results art, whatever its frame.
    bool is_results() const;
    // SETTINGS greys out until the settings screen exists.
    bool available() const;

    double light = 0, clicked = 0, hover = 0, appear = 2;

  private:
    bool over_ = false;
};

// A frozen picture of the screen: while it exists everything else holds
// still; on its first step it goes and the world runs again.
class PauseImage : public Instance {
    HVX_OBJECT(PauseImage, Instance)
  public:
    void create() override;
    void step() override;
    void draw() override;
    void cleanup() override;

    double surf = -1; // the frozen picture, a surface it owns
};

PauseButton* make_pause_button(World& world, double x, double y, PauseButtonKind kind);
// The four main buttons near the view's corners (no RETRY in a daily run
// that is not weekly).
void scrMakePauseButtons(World& world);
// Leaves the pause.
void scrUnpause(World& world);
// CONTINUE without its message: the unpause, the touch controls set up
// again and the pause buttons gone (a peer's Unpause does the same).
void resume_from_pause(World& world);
// Drops the frozen picture the pause was shown over.
void free_pause_picture(UberCont& uc);
// Whether the saving tip still shows: until the first run in which MENU was pressed is over.
bool saving_tip_shows(World& world);

} // namespace hvx
