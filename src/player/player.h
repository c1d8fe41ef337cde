#pragma once
// The player: the one damageable thing a person controls. Its step turns
// the input record into movement, aim and fire; its collisions slide it
// along walls and take weapons; its death and revive are in player_death.
#include "engine/fields.h"
#include "engine/world.h"
#include "player/player_base.h"

namespace hvx {

class Wall;
class prop;
class enemy;
class projectile;
class WepPickup;
class JungleFlower;
class CarVenusFixed;
class Van;
class Renderer;

// A point in the level.
struct WorldPoint {
    double x = 0, y = 0;
};

class Player : public PlayerBase {
    HVX_OBJECT(Player, PlayerBase)
public:
    void create() override;
    void step() override;
    void destroy() override;
    void alarm(int n) override;
    void roomStart() override;
    void roomEnd() override;
    void draw() override;
    void tap() override;

    // Collisions.
    void on_wall(Wall& w);
    void on_prop(prop& o);
    void on_enemy(enemy& o);
    void on_projectile(projectile& o);
    void on_weppickup(WepPickup& o);
    void on_flower(JungleFlower& o);
    void on_car(CarVenusFixed& o);
    void on_van(Van& o);


    // Where this player's own pointer lies, fed from its own input slot
    // (the ion cannon strikes there on every peer).
    WorldPoint pointer;

    // Pieces of the step, in its order; public for the abilities and tests.
    void walk_or_roll();
    // True when the player is gone (destroyed or downed) afterwards.
    bool death_check();
    void aim_assist();
    void weapon_handling();
    void reload_countdown();
    // Whether this player's crystal shield is up.
    bool shielding() const;

private:
    void paint(Renderer& r);
    void chicken_heal();
    void hurt_reactions(double lost);
    void friction_by_floor();
    void frog_gas();
    void horn();
    void debug_keys();
    void go_down();
    void ready_feedback(double w, double& kick);
};

// The aim assist's probe: a line the view's width along the aim, carrying
// the player's team; it removes itself in its first step.
class AimAssist : public Instance {
    HVX_OBJECT(AimAssist, Instance)
public:
    void step() override;
    double team = 0;
};

// Whether the run holds the mutation (false outside a run).
bool run_holds(World& world, MutationId m);

// The player of a slot, or nullptr.
Player* player_of_index(World& world, double index);
// The local player (`is_me`), or nullptr.
Player* find_local_player(World& world);


} // namespace hvx
