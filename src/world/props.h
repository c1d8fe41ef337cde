#pragma once
// Breakable props: the base `prop` (neutral, still, flashing when hit,
// leaving a corpse and its rads when broken) and the ordinary kinds. A kind
// sets its numbers and sprites, runs the base creation and then its own
// overrides; the kinds of the prop table get their numbers from it.
#include "player/hitme.h"

#include <span>
#include <string>
#include <string_view>

namespace hvx {

class prop : public hitme {
    HVX_OBJECT(prop, hitme)
public:
    // The base creation: a kind sets `max_hp`, `size` and its sprites
    // first (a kind of the table gets them from its row here).
    void create() override;
    void beginStep() override;
    // The corpse, the rads and the death sound.
    void destroy() override;
    void on_wall(Instance& wall);
    // Kinds of the table that chests push out of their way.
    void on_chest(Instance& chest);

protected:
    // The hurt flash ending after its frame 2, and the idle sprite otherwise.
    void hurt_flash();
    // Destroyed at hp 0.5 or less; true when it is gone.
    bool broken_now();
    void count_inframes();
};

// How a kind moves off its cell centre after its creation.
enum class PropNudge {
    none,
    small, // up to 12 px, then up to 12 px upward when the spot below is blocked
    wide,  // up to 64 px
    own,   // the kind's own placement
};

struct PropRow {
    const TypeInfo& (*kind)();
    double hp, size, snd_hurt;
    PropNudge nudge;
    bool chests;  // removed (through its destroy handling) on touching a weapon or ammunition chest
    bool corpse;  // leaves a corpse
};

// Every kind with a row, in one table.
std::span<const PropRow> prop_rows();
const PropRow* prop_row(const TypeInfo& kind);

// Sets a damageable thing's idle, hurt and dead sprites from a set name:
// "spr" + set + "Idle" (else "spr" + set), "Hurt" and "Dead".
void wear_set(hitme& h, std::string_view set);

// Ordinary kinds with nothing of their own beyond their row.
#define HVX_PROP_KIND(Name) HVX_KIND(Name, prop)
HVX_PROP_KIND(BonePile)
HVX_PROP_KIND(NightBonePile)
HVX_PROP_KIND(BigFlower)
HVX_PROP_KIND(Pillar)
HVX_PROP_KIND(OasisBarrel)
HVX_PROP_KIND(Crystal)
HVX_PROP_KIND(Pipe)
HVX_PROP_KIND(Torch)
HVX_PROP_KIND(Terminal)
HVX_PROP_KIND(PlantPot)
HVX_PROP_KIND(YVStatue)
HVX_PROP_KIND(MoneyPile)
HVX_PROP_KIND(Tube)

// Kinds whose own rules come with other work; the table gives them their
// numbers meanwhile.
HVX_PROP_KIND(CarVenus)
HVX_PROP_KIND(ZezezTV)

#define HVX_PROP_CLASS(Name, ...)                                                                                      \
    class Name : public prop {                                                                                         \
        HVX_OBJECT(Name, prop)                                                                                         \
    public:                                                                                                            \
        __VA_ARGS__                                                                                                    \
    };

// The captain's TV. In the scene after the win it turns on and shows the
// local player's character going to sit, then seated.
HVX_PROP_CLASS(BigTV, void create() override; void beginStep() override; void alarm(int n) override;
               void animationEnd() override; void draw() override; void turn_on();
               InstId player = noone; double spr_sit = -1, spr_gosit = -1, spr_pidle = -1;
               double playersprite = -1, drawframe = 0;)

// Sprite sets by the floor's style; three to choose from.
HVX_PROP_CLASS(Cactus, void create() override;)
HVX_PROP_CLASS(NightCactus, void create() override;)
HVX_PROP_CLASS(WaterPlant, void create() override;)
HVX_PROP_CLASS(Hydrant, void create() override;)
HVX_PROP_CLASS(Tires, void create() override;)
// One in ten becomes a terminal.
HVX_PROP_CLASS(Server, void create() override;)
// Larger shadows and a ring of dust when broken.
HVX_PROP_CLASS(Anchor, void create() override; void destroy() override;)
HVX_PROP_CLASS(BigSkull, void create() override; void destroy() override;)
// What breaking them lets out.
HVX_PROP_CLASS(Cocoon, void destroy() override;)
HVX_PROP_CLASS(Bush, void destroy() override;)
HVX_PROP_CLASS(SnowMan, void destroy() override;)
HVX_PROP_CLASS(PizzaBox, void destroy() override;)
HVX_PROP_CLASS(MutantTube, void destroy() override;)
HVX_PROP_CLASS(SodaMachine, void create() override; void destroy() override;)
// Slides to a wall, draws by its height; cars and newer lights remove it.
HVX_PROP_CLASS(StreetLight, void create() override; void on_car(Instance& car); void on_light(Instance& other);)

// The crib's couch, with its host beside it.
HVX_PROP_CLASS(ZezezCouch, void create() override;)

// The flower that asks to be fed (turned from a prop or an enemy).
// `name` is shown over it as it stands.
HVX_PROP_CLASS(JungleFlower, void create() override; double feed = 0; std::string name = "FEED";)

} // namespace hvx

// The props that blow up are props too.
#include "world/explosive_props.h"
