#pragma once
// Rad canisters: props full of rads that break when shot, walked into or
// hit by the exit's shock wave (always at their next begin step), and the
// rogue chest that refills ROGUE's portal strikes.
#include "world/props.h"

namespace hvx {

class Player;

// Not an object type of its own: the canisters' shared begin step and touches.
class Canister : public prop {
public:
    void beginStep() override;
    void on_chestprop(Instance& chest);
    void on_shock(Instance& shock) { hp = 0; }

protected:
    // Smoke, the burst and the break sound, silent during generation unless told.
    void burst(bool sound_while_generating);
};

class RadChest : public Canister {
    HVX_OBJECT(RadChest, prop)
public:
    void create() override;
    void destroy() override;
    void on_player(Player& p);

protected:
    void canister_create(double hp, double rads, const char* look);
};

class RadChestBig : public RadChest {
    HVX_OBJECT(RadChestBig, RadChest)
public:
    void create() override;
};

// A canister full of maggots; while one stands the level's exit stays shut.
class RadMaggotChest : public Canister {
    HVX_OBJECT(RadMaggotChest, prop)
public:
    void create() override;
    void destroy() override;
    void on_player(Player& p);
};

// The maggot canister's burst: twenty maggots 8 frames after it breaks.
class RadMaggotExplosion : public Instance {
    HVX_OBJECT(RadMaggotExplosion, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void animationEnd() override;
};

class RogueChest : public Instance {
    HVX_OBJECT(RogueChest, Instance)
public:
    void create() override;
    void beginStep() override;
    void destroy() override;
    // A player's touch (the exit runs it too for each ROGUE near it).
    void on_player(Player& p);
    void on_shock(Instance& shock);
    double size = 1;
};

} // namespace hvx
