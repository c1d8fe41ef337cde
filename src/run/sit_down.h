#pragma once
// The end of a won run: the seat the player takes after the final fight.
// The character sits, the win and its records are written, the screen
// fades to black and the credits follow.
#include "engine/instance.h"

namespace hvx {

class SitDown : public Instance {
    HVX_OBJECT(SitDown, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void draw() override;
    void drawGui() override;

    double sit = 0;      // the sit-down has started
    double do_thing = 0; // a player reached the seat
    double force_sit = 0;
    double spr_gosit = -1, spr_sit = -1; // blank until a player's are copied
    double weapon = -1, bweapon = -1;

    static constexpr double kCreditsAfter = 430;
    static constexpr double kFade = 265;

private:
    void seat_players();
    void start_sitting();
    void complete();
    void speech();
    void to_credits();
    void copy_looks();
};

} // namespace hvx
