#pragma once
// The caves' boss on the later loops: a ring of crystals orbits it, widens
// while its target hides, and the crystal nearest the target is armed to
// burst once the boss has been hurt. Touching it is deadly.
#include "bosses/bosses.h"

#include <array>

namespace hvx {

class HyperCrystal : public boss_enemy {
    HVX_OBJECT(HyperCrystal, boss_enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall& wall);

    // The most crystals a ring keeps track of.
    static constexpr std::size_t kMaxRing = 64;

    double cnumber = 3;                 // crystals per ring
    std::array<double, kMaxRing> crystal{}; // the ring's crystals by index
    double crystals = 0;                // 1 while a ring exists
    double type = 0;                    // the kind of the latest crystal, CrystalKind
    double angle = 0, dist = 0, wantdist = 0;
    double fastspin = 0, nospin = 0;
    double intro = 0;
    double sndhalfhp = 0, sndlowhp = 0, sndtaunt = 0, tauntdelay = 0;

    static double health(double players, double loops);
    static double ring_size(double loops) { return 3 + 2 * loops; }
    // Crystals of the current ring still alive.
    int living() const;
    // A crystal keeps its place in the ring above a third of its health.
    static bool carried(const Instance& crystal);

private:
    void decide();
    void summon();
    void detonate();
};

// The crystal kinds a ring is made of.
namespace crystal_kind {
inline constexpr double laser = 0, inv_laser = 1, lightning = 2;
}

// The crystal's `explode` flag, or nullptr for anything that is no crystal.
double* crystal_explode(Instance& crystal);

} // namespace hvx
