#pragma once
// Draws the shown dialog through whatever can fill rectangles and write
// text, so the renderer plugs in without the dialog model knowing it.
#include <cstdint>
#include <string_view>

namespace hvx {

class Dialogs;

class DialogPainter {
public:
    virtual ~DialogPainter() = default;
    // Colours are 0xRRGGBB.
    virtual void fill_rect(double x, double y, double w, double h, std::uint32_t colour, double alpha) = 0;
    // Left-aligned, top at y.
    virtual void text(double x, double y, std::string_view s, std::uint32_t colour) = 0;
    virtual double text_width(std::string_view s) = 0;
};

// Draws nothing when no dialog is open.
void draw_dialogs(const Dialogs& dialogs, DialogPainter& painter, double gui_w, double gui_h);

} // namespace hvx
