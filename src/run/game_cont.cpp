#include "run/game_cont.h"

namespace hvx {

HVX_REGISTER(GameCont, Instance)

void GameCont::create() { persistent = true; }

} // namespace hvx
