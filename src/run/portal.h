#pragma once
// The level's exits: the portal that a cleared level opens (or any code
// that sends the run elsewhere), the big portal the final fights leave, and
// the shock wave both release when they open. A portal pulls the players
// and the weapons lying near it (a weapon that touches it rides along to
// the next level) and ends the level once a player has gone in.
#include "engine/fields.h"
#include "engine/instance.h"

#include <string_view>

namespace hvx {

class Player;
class Wall;
class prop;

using PortalType = double;
namespace portal_type {
inline constexpr PortalType unset = 0;
inline constexpr PortalType plain = 1;  // the ordinary exit
inline constexpr PortalType police = 2; // the police portal of the headquarters
inline constexpr PortalType proto = 3;  // the proto portal into the crown vault
} // namespace portal_type

// What the two portals share; not an object type of its own.
class PortalBase : public Instance {
public:
    // 100 until a player touches it, then 30, counting down every frame;
    // below 0 the portal closes.
    double endgame = kUntouched;
    static constexpr double kUntouched = 100;
    static constexpr double kCloseAfterTouch = 30;
    template <class T> static void fields(FieldTable<T>& t) {
        t.number("endgame", &T::endgame, -kAnyNumber, kUntouched);
    }

    bool is_open() const;
    bool is_closing() const;

protected:
    struct Looks {
        std::string_view spawn, open, closing;
    };
    virtual Looks looks() const = 0;

    // The creation's common part: animation, countdown, the shots of other
    // teams gone, the walls cleared (by a PortalClear, or those within
    // 12 px), the shock wave, the props within 32 px broken.
    void open_common(bool portal_clear);
    // Facing, closing when the countdown is out or nobody is left.
    void step_common();
    // The walls it touches become broken floor.
    void on_wall(Wall& wall);
    // End of the spawn animation: the second shock wave, then the open look.
    void spawn_done();
    // Moves `who` up to `dist` px toward the portal, each axis only where it
    // stays free of solids.
    void pull(Instance& who, double dist) const;
    // The players and pickups in sight of the portal's position.
    bool in_sight(const Instance& who) const;
    void start_closing();
    // The level ends: the run knows it left by a portal and the room
    // restarts (not without a player). Sends the level change in co-op.
    void finish_level();
};

class Portal : public PortalBase {
    HVX_OBJECT(Portal, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void roomEnd() override;
    void on_player(Player& p);
    using PortalBase::on_wall;

    PortalType type = portal_type::unset;
    // The closing fallback: this long after the first touch the level ends
    // even if the portal never finished closing.
    static constexpr double kFallback = 90;

protected:
    Looks looks() const override;

private:
    void open_chests();
    void robot_eats(Player& robot);
};

class BigPortal : public PortalBase {
    HVX_OBJECT(BigPortal, Instance)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void on_player(Player& p);
    using PortalBase::on_wall;

protected:
    Looks looks() const override;

private:
    void open_chests();
};

// The shock wave: while it plays, every shot in the level is gone and the
// props it touches break.
class PortalShock : public Instance {
    HVX_OBJECT(PortalShock, Instance)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void on_prop(prop& p);
};

// Opens the level's way out at a spot: in area 0 the second seat boss
// appears, elsewhere a portal (the police portal in the headquarters).
Instance* open_level_exit(World& world, double x, double y);

} // namespace hvx
