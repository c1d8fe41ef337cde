/*
 * Registers the overlay kinds with the engine and spawns floating texts, whose text is set only
 * after the instance exists.
 */
#include "render/overlay_kinds.h"

#include "engine/world.h"

namespace hvx {

HVX_REGISTER(TopCont)
HVX_REGISTER(SubTopCont)
HVX_REGISTER(PopupText)
HVX_REGISTER(LevelUp)
HVX_REGISTER(WepSwap)

PopupText* PopupText::show(World& world, double x, double y, std::string text) {
    PopupText* p = world.create<PopupText>(x, y);
    p->mytext = std::move(text);
    return p;
}

} // namespace hvx
