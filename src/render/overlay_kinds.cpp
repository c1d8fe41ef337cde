#include "render/overlay_kinds.h"

#include "engine/world.h"

namespace hvx {

HVX_REGISTER(TopCont, Instance)
HVX_REGISTER(SubTopCont, Instance)
HVX_REGISTER(PopupText, Instance)
HVX_REGISTER(LevelUp, Instance)
HVX_REGISTER(WepSwap, Instance)

PopupText* PopupText::show(World& world, double x, double y, std::string text) {
    PopupText* p = world.create<PopupText>(x, y);
    p->mytext = std::move(text);
    return p;
}

} // namespace hvx
