#pragma once
// The enemy base: health scaled by the loop, the enemy team and the kill
// and corpse flags. Behaviour comes with the enemies subsystem.
#include "player/hitme.h"

namespace hvx {

class enemy : public hitme {
    HVX_OBJECT(enemy, hitme)
public:
    void create() override;
    // Bosses are spared the CROWN OF LUCK's one-hit rule.
    virtual bool is_boss() const { return false; }

    double givekill = 1, hit_id = -1, target = noone;
};

// Mask shared by enemies that have no sprite of their own yet.
inline constexpr const char* kEnemyMask = "mskBandit";

} // namespace hvx
