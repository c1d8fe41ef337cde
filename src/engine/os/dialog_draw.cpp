/*
 * Paints the front dialog back to front: veil, frame, text, input field, buttons. Positions come
 * from Dialogs::layout, which Dialogs::update also uses for hit tests, so both need the same
 * overlay size for clicks to land on what is seen.
 */
#include "engine/os/dialog_draw.h"

#include "engine/os/dialogs.h"

#include <cmath>

namespace hvx {

void draw_dialogs(const Dialogs& dialogs, DialogPainter& p, double gw, double gh) {
    if (!dialogs.open()) return;
    const DialogLayout l = dialogs.layout(gw, gh);
    constexpr std::uint32_t kVeil = 0x000000, kBox = 0x202028, kEdge = 0xC0C0C0, kText = 0xFFFFFF,
                            kField = 0x000000, kButton = 0x404048;
    p.fill_rect(0, 0, gw, gh, kVeil, 0.5);
    // The edge is a rectangle one pixel larger on each side; the box painted next leaves only its
    // rim.
    p.fill_rect(l.box.x - 1, l.box.y - 1, l.box.w + 2, l.box.h + 2, kEdge, 1);
    p.fill_rect(l.box.x, l.box.y, l.box.w, l.box.h, kBox, 1);
    double y = l.text_y;
    for (const auto& line : l.lines) {
        p.text(l.text_x, y, line, kText);
        y += Dialogs::kLineHeight;
    }
    if (dialogs.shown_kind() == DialogKind::Input) {
        const DialogRect& f = l.field;
        p.fill_rect(f.x, f.y, f.w, f.h, kField, 1);
        // Show the end of a long input, where the typing happens.
        std::string_view shown = dialogs.shown_input();
        while (!shown.empty() && p.text_width(shown) > f.w - 8) shown.remove_prefix(1);
        while (!shown.empty() && (static_cast<unsigned char>(shown.front()) & 0xC0) == 0x80) shown.remove_prefix(1);
        // Trimming went byte by byte, so leftover UTF-8 continuation bytes were dropped before the
        // text is drawn.
        p.text(f.x + 3, f.y + 3, shown, kText);
        p.fill_rect(f.x + 3 + p.text_width(shown) + 1, f.y + 2, 1, f.h - 4, kText, 1);
    }
    for (const auto& b : l.buttons) {
        p.fill_rect(b.rect.x, b.rect.y, b.rect.w, b.rect.h, kButton, 1);
        const double tw = p.text_width(b.label);
        p.text(b.rect.x + std::floor((b.rect.w - tw) / 2), b.rect.y + 4, b.label, kText);
    }
}

} // namespace hvx
