#pragma once
// A downed co-op player: the same instance as its Player, changed in place,
// with every field kept. It is no Player to any query; it meets only the
// standing players (who revive it by touch) and walls.
#include "player/player_base.h"

namespace hvx {

class Player;
class Wall;

class Revive : public PlayerBase {
    HVX_OBJECT(Revive, PlayerBase)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void roomStart() override;
    void on_player(Player& reviver);
    void on_wall(Wall& w);

    double starttimer = 0; // play frames (`GameCont.tottimer`) before which no revive
};

} // namespace hvx
