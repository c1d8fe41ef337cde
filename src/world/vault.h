#pragma once
// The crown vault and its way in: the statue that eats rads and opens the
// proto portal, the vault crown on its pedestal, and the statues that wake
// as guardians.
#include "world/looks.h"
#include "world/props.h"

namespace hvx {

// Fed rads while damaged; broken charged, it opens the way to the vault.
class ProtoStatue : public prop {
    HVX_OBJECT(ProtoStatue, prop)
public:
    void create() override;
    void step() override;
    void destroy() override;
    void draw() override;

    double rad = 0, charged = 0, anim = 0, canim = 0;
    bool called_police = false; // the first frame below 70% health has passed

    bool hungry() const { return hp < 0.7 * max_hp && hp > 0; }

private:
    // Idle and hurt images from the first frame below 70% health on.
    void look_damaged();
};

// Guards the crown; breaking one wakes every guardian.
class VaultStatue : public prop {
    HVX_OBJECT(VaultStatue, prop)
public:
    void create() override;
    void destroy() override;
};

inline constexpr char kCrownMask[] = "mskWepPickup";

// The vault crown: taking it grants a crown choice and the companion.
class CrownPickup : public Dressed<Instance, kCrownMask> {
    HVX_OBJECT(CrownPickup, Instance)
public:
    void create() override;
    void destroy() override;
    void on_player(Instance& p);
};

// The crown's pedestal; it closes once the crown is gone.
class CrownPed : public Instance {
    HVX_OBJECT(CrownPed, Instance)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
};

} // namespace hvx
