/*
 * Lets the dialog code draw through the game's renderer. attach_dialog_painter chains a hook onto
 * the world's draw hook; at the Done stage, with a dialog open, it saves the drawing state, draws
 * through a short-lived painter and restores the state.
 */
#include "app/dialog_painter.h"

#include "engine/os/dialog_draw.h"

namespace hvx {
namespace {

// Dialog colours are 0xRRGGBB; the renderer keeps blue in the top byte.
int to_game_colour(std::uint32_t rgb) {
    return make_colour_rgb(static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255),
                           static_cast<int>(rgb & 255));
}

class RendererPainter : public DialogPainter {
public:
    explicit RendererPainter(Renderer& r) : r_(r) {}
    void fill_rect(double x, double y, double w, double h, std::uint32_t colour, double alpha) override {
        r_.draw_set_colour(to_game_colour(colour));
        r_.draw_set_alpha(alpha);
        // The far corner is the last pixel covered: x 10 with w 5 ends at 14. Alpha then returns
        // to 1 so a translucent fill does not fade the text after it.
        r_.draw_rectangle(x, y, x + w - 1, y + h - 1, false);
        r_.draw_set_alpha(1);
    }
    void text(double x, double y, std::string_view s, std::uint32_t colour) override {
        r_.draw_set_colour(to_game_colour(colour));
        r_.draw_set_halign(HAlign::Left);
        r_.draw_set_valign(VAlign::Top);
        r_.draw_text(x, y, s);
    }
    double text_width(std::string_view s) override { return r_.string_width(s); }

private:
    Renderer& r_;
};

} // namespace

// The lambdas hold references, so the world, renderer and services must outlive the hook and the
// text measure.
void attach_dialog_painter(World& world, Renderer& renderer, Services& services) {
    services.dialogs.set_text_measure([&renderer](std::string_view s) { return renderer.string_width(s); });
    // Copied before the hook is replaced, and called below for every stage, at Done after the
    // dialog is drawn.
    auto inner = world.draw_hook;
    world.draw_hook = [inner, &renderer, &services, &world](DrawStage stage) {
        if (stage == DrawStage::Done && services.dialogs.open()) {
            // The renderer's drawing state is the game's; keep it as it was.
            const int colour = renderer.draw_get_colour();
            const double alpha = renderer.draw_get_alpha();
            const HAlign halign = renderer.draw_get_halign();
            const VAlign valign = renderer.draw_get_valign();
            RendererPainter painter(renderer);
            draw_dialogs(services.dialogs, painter, world.gui_w, world.gui_h);
            renderer.draw_set_colour(colour);
            renderer.draw_set_alpha(alpha);
            renderer.draw_set_halign(halign);
            renderer.draw_set_valign(valign);
        }
        if (inner) inner(stage);
    };
}

} // namespace hvx
