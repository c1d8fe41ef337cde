#pragma once
// Draws the services' dialogs with the renderer, over everything else.
#include "engine/gfx/renderer.h"
#include "engine/os/services.h"
#include "engine/world.h"

namespace hvx {

// Wraps the world's draw hook so the open dialog is drawn last in each
// frame, and gives the dialogs the renderer's text widths.
void attach_dialog_painter(World& world, Renderer& renderer, Services& services);

} // namespace hvx
