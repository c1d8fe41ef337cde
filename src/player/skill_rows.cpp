// Transcribed by script from the design tables: check any edit against them.
#include "player/skills.h"

#include <array>

namespace hvx {
namespace {

// By MutationId: name, description, pick sound, loading tip. Row 5's text is
// the one shown when no player's ability can be named.
constexpr std::array<MutationRow, 30> rows{{
    {"", "", 505, ""}, // 0
    {"RHINO SKIN", "+4 @rMAX HP", 515, "thick skin"}, // 1
    {"EXTRA FEET", "MORE @wSPEED#@sWALK NORMALY ON ALL TERRAIN", 509, "run forever"}, // 2
    {"PLUTONIUM HUNGER", "ATTRACT @wDROPS@s AND @gRADS@s FROM FURTHER", 514, "need those rads"}, // 3
    {"RABBIT PAW", "MORE @rHP@s AND @yAMMO@s DROPS", 525, "feeling lucky"}, // 4
    {"HALVORAX BUTT", "UPGRADES YOUR @wSPECIAL ABILITY", 528, "sit on the halvorax"}, // 5
    {"LUCKY SHOT", "SOME KILLS REGENERATE @yAMMO", 524, "AMMO everywhere"}, // 6
    {"BLOODLUST", "SOME KILLS REGENERATE @rHP", 507, "drink blood"}, // 7
    {"GAMMA GUTS", "@wENEMIES@s TOUCHING YOU TAKE DAMAGE", 518, "skin glows"}, // 8
    {"SECOND STOMACH", "MORE @rHP@s FROM MEDKITS", 519, "stomach rumbles"}, // 9
    {"BACK MUSCLE", "HIGHER @yAMMO@s MAX", 508, "great strength"}, // 10
    {"SCARIER FACE", "LESS @wENEMY @rHP", 516, "mirrors will break"}, // 11
    {"EUPHORIA", "SLOWER @wENEMY@s BULLETS", 512, "time passes slowly"}, // 12
    {"LONG ARMS", "MORE @wMELEE@s RANGE", 529, "more reach"}, // 13
    {"BOILING VEINS", "@wNO DAMAGE@s FROM EXPLOSIONS AND FIRE#WHEN UNDER 4 @rHP", 521, "temperature is rising"}, // 14
    {"SHOTGUN SHOULDERS", "@wSHELLS@s BOUNCE FURTHER", 527, "shells are friends"}, // 15
    {"RECYCLE GLANDS", "MOST HIT @wBULLETS@s BECOME @yAMMO", 526, "no need to aim"}, // 16
    {"LASER BRAIN", "@wENERGY@s WEAPONS DEAL MORE @wDAMAGE@s", 517, "neurons everywhere"}, // 17
    {"LAST WISH", "GET FULL @rHEALTH @sAND SOME @yAMMO", 513, "listen"}, // 18
    {"EAGLE EYES", "BETTER ACCURACY", 510, "every shot connects"}, // 19
    {"IMPACT WRISTS", "CORPSES FLY & HIT HARDER", 511, "see them fly"}, // 20
    {"BOLT MARROW", "HOMING @wBOLTS", 506, "bolts everywhere"}, // 21
    {"STRESS", "HIGHER RATE OF FIRE#AS @rHP@s GETS LOWER", 615, "shaking"}, // 22
    {"TRIGGER FINGERS", "KILLS LOWER YOUR RELOAD TIME", 614, ""}, // 23
    {"SHARP TEETHS", "DAMAGE TAKEN IS DEALT TO#ALL ENEMIES ON SCREEN", 610, ""}, // 24
    {"PATIENCE", "@gMUTATE@s LATER", 612, ""}, // 25
    {"HAMMER HEAD", "BREAK TROUGH LIMITED AMOUNT OF WALLS", 611, ""}, // 26
    {"STRONG SPIRIT", "PREVENT DEATH ONCE#RECHARGE AT FULL @rHP@s IN NEXT LEVEL", 613, "NOT TODAY"}, // 27
    {"OPEN MIND", "EXTRA CHEST SPAWN", 977, "DID YOU WAIT FOR IT?"}, // 28
    {"HEAVY HEART", "MORE WEAPON DROPS", 770, ""}, // 29
}};

} // namespace

// A row's position is its MutationId, so new rows belong at the end and none may be taken out of
// the middle. Row 0 is blank to let real mutations start at 1; code that picks from the span has
// to skip it. The sound numbers follow no order, so one cannot be worked out from its neighbour.
// An empty tip is normal, as in rows 23 to 26, and readers must cope with it. The texts only
// describe: the effects are coded where run_holds is asked, as reload_countdown does for stress,
// so changing a description changes no behaviour.
std::span<const MutationRow> skill_rows() { return rows; }

} // namespace hvx
