#pragma once
// The objects the abilities leave in the level: CRYSTAL's shield, PLANT's
// seed, snares and saplings, MELTING's ghost, the GAMMA GUTS aura and
// ROGUE's portal strike. None is persistent: a level's end removes them.
#include "player/hitme.h"
#include "projectiles/projectile.h"

namespace hvx {

class Wall;
class enemy;
class Player;
class Renderer;

// Held up while the special input is, at most 60 steps (exactly 30 with
// HALVORAX BUTT, then the teleport); shots are turned or destroyed.
class CrystalShield : public Instance {
    HVX_OBJECT(CrystalShield, Instance)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
    void on_projectile(projectile& o);
    void on_hitme(hitme& o);

    InstId creator = noone;
    double team = 2, time = 0, hold = 0, walk = 0, shieldright = 1;
    double spr_idle = -1, spr_disappear = -1;

    bool disappearing() const { return sprite_index == spr_disappear; }
    bool up() const { return !disappearing() && image_speed == 0; }
    void start_disappearing();
    // Right after creation: the owner, its skin's sprites and the sound.
    void take_owner(const Player& o);

private:
    void teleport_owner(Player& o);
    // JUGGERNAUT's walking shield: the back half behind the shield, the
    // front half over it.
    void draw_walking_half(Renderer& r, const Player& o, bool front);
};

// PLANT's thrown seed; a snare grows where it lands.
class TangleSeed : public projectile {
    HVX_OBJECT(TangleSeed, projectile)
public:
    void create() override;
    void destroy() override;
    void animationEnd() override;
    void on_wall(Wall&);
    void on_hitme(hitme& t);
};

// The snare: holds enemies where they stand.
class Tangle : public projectile {
    HVX_OBJECT(Tangle, projectile)
public:
    void create() override;
    void destroy() override;
    void animationEnd() override;
    void on_enemy(enemy& e);
};

// KILLER's walker: wanders toward the nearest enemy and bursts on it.
class Sapling : public hitme {
    HVX_OBJECT(Sapling, hitme)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;
    void animationEnd() override;
    void on_enemy(enemy&);
    void on_wall(Wall&);

    InstId target = noone;
    double walk = 0;
    double snd_mele = -1;
};

// MELTING's last blast: after 30 steps blows up its own corpse.
class MeltGhost : public Instance {
    HVX_OBJECT(MeltGhost, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void animationEnd() override;
};

// The GAMMA GUTS aura; one in the level, following `owner`.
class GammaGuts : public Instance {
    HVX_OBJECT(GammaGuts, Instance)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
    void on_enemy(enemy& e);

    InstId owner = noone;
};

// ROGUE's marker: aimed while shown, then five blasts 32 px apart.
class PortalStrike : public Instance {
    HVX_OBJECT(PortalStrike, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void roomEnd() override;

    InstId creator = noone;
    double ammo = 5, expl_x = 0, expl_y = 0, snd = -1, touch = -1;

    void launch();

private:
    // Toward its touch while that is held; once let go, `touch` is -1.
    void steer_by_touch();
};

// The MELTING blast on a body at (x, y): sounds, streak, splat and meat
// blasts; `big` rings a large body with three, else one on the spot.
void melt_blast(World& w, double x, double y, bool big);

} // namespace hvx
