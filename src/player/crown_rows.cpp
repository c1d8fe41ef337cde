// Transcribed by script from the design tables: check any edit against them.
#include "player/crowns.h"

#include <array>

namespace hvx {
namespace {

// By CrownId: name, description, loading tip (a second one where the tip is
// drawn from two), pick sound.
constexpr std::array<CrownRow, 14> rows{{
    {"RANDOM", "???", "", "", 623}, // 0
    {"NO CROWN", "A BARE HEAD#IS A FAIR HEAD", "", "", 622}, // 1
    {"CROWN OF DEATH", "BIGGER @wEXPLOSIONS#@s-1 @rMAX HP@s", "boom", "health is important", 625}, // 2
    {"CROWN OF LIFE", "NO @rHP DROPS@s#@rBIG HP CHESTS@s MORE COMMON", "heart matters", "", 616}, // 3
    {"CROWN OF HASTE", "@wPICKUPS@s FADE FAST#ARE WORTH MORE", "no time for jokes", "", 631}, // 4
    {"CROWN OF GUNS", "NO AMMO DROPS#MORE WEAPON DROPS", "guns are your friend", "", 628}, // 5
    {"CROWN OF HATRED", "TAKE @wDAMAGE@s AND GAIN @gRADS@s#WHEN OPENING @wCHESTS@s", "something is wrong", "", 629}, // 6
    {"CROWN OF BLOOD", "MORE @wENEMIES@s#FEWER @gRADS@s", "get ready", "bring it", 624}, // 7
    {"CROWN OF DESTINY", "FREE @gMUTATION@s#NARROW FUTURE", "no such thing as free will", "", 627}, // 8
    {"CROWN OF LOVE", "@yAMMO@s CHESTS ONLY", "you really like these @wweapons@s", "", 617}, // 9
    {"CROWN OF LUCK", "START @wAREAS@s AT 1 @rHP@s#CHANCE @wENEMIES@s HAVE 1 @rHP@s", "the future brings death", "it's all the same", 621}, // 10
    {"CROWN OF CURSES", "A LOT MORE @pCURSED CHESTS@s", "why", "", 630}, // 11
    {"CROWN OF RISK", "MORE @wDROPS@s WHEN AT FULL @rHP@s#LESS @wDROPS@s WHEN NOT", "good", "", 619}, // 12
    {"CROWN OF PROTECTINON", "@wWEAPONS@s CONTAIN @rHP@s#INSTEAD OF @yAMMO@s", "safety first", "", 620}, // 13
}};

} // namespace

std::span<const CrownRow> crown_rows() { return rows; }

} // namespace hvx
