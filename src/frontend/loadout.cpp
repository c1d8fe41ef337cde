#include "frontend/loadout.h"

#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"

namespace hvx {

void scrLoadLoadout(World& world, ProgressFields& self) {
    const UberCont* uc = uber(world);
    const int last = static_cast<int>(self.racemax);
    bool any_crown = false;
    for (int c = 1; c <= last && c <= kCharacterMax; ++c) {
        const std::string section = "crowngot" + number_text(c);
        bool every_crown = true;
        self.race_crown[c].fill(0);
        self.race_crown[c][0] = self.race_crown[c][1] = 1;
        for (int k = 2; k <= kCrownMax; ++k) {
            self.race_crown[c][k] = save_get_num(world, section, k, 0);
            const bool won = self.race_crown[c][k] != 0;
            every_crown = every_crown && won;
            any_crown = any_crown || won;
        }
        self.race_skin[c] = uc ? uc->cskingot[c] : 0;
        if (every_crown) scrAchievement(world, 38);
    }
    if (any_crown) scrAchievement(world, 22);
}

} // namespace hvx
