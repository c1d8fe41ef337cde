#include "frontend/screen_kinds.h"

namespace hvx {

HVX_REGISTER(MenuGen, Instance)
HVX_REGISTER(Menu, Instance)
HVX_REGISTER(MenuOptions, Instance)
HVX_REGISTER(GameOver, Instance)
HVX_REGISTER(Credits, Instance)
HVX_REGISTER(TutorialCont, Instance)
HVX_REGISTER(UnlockScreen, Instance)
HVX_REGISTER(ParButton, Instance)

} // namespace hvx
