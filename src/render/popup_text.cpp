/*
 * Runs a floating message by its alarms: create() starts the rise, alarm 2 fits the collision box
 * to the text one step later, and alarm 1 ends the rise and then blinks the text away. The wait
 * for alarm 2 matters because show() stores the text after the instance has been created. step()
 * relies on that box to find overlapping texts.
 */
#include "render/popup_text.h"

#include "core/game.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/print.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "render/overlay_sprites.h"

namespace hvx {

HVX_REGISTER(PopupText)
HVX_FIELDS(PopupText, t) {
    t.text("mytext", &PopupText::mytext).number("time", &PopupText::time);
}

namespace {
constexpr double kRise = 2;

// The coded text's lines, parsed as draw_text_hvx parses it, in its font.
const TextEntry* measured(World& w, const std::string& text) {
    Renderer* r = w.renderer;
    if (!r) return nullptr;
    const int keep = r->draw_get_font();
    if (const UberCont* uc = uber(w)) r->draw_set_font(static_cast<int>(uc->font));
    // The callbacks measure in the renderer's current font, so the font has to be set before this
    // call and put back after it.
    const TextEntry& e = game(w).draw_text_hvx_chache.get(text, [&] {
        TextMeasure m;
        m.width = [r](std::string_view s) { return r->string_width(s); };
        m.height = [r](std::string_view s) { return r->string_height(s); };
        m.sprites = w.sprites;
        return parse_text_hvx(text, m, [&w](const std::string& msg) { print(w, msg); });
    });
    r->draw_set_font(keep);
    return &e;
}
} // namespace

double popup_text_width(World& w, const std::string& text) {
    const TextEntry* e = measured(w, text);
    double best = 0;
    if (e)
        for (const TextLine& l : e->lines) best = std::max(best, l.width);
    return best;
}

double popup_text_height(World& w, const std::string& text) {
    const TextEntry* e = measured(w, text);
    double total = 0;
    if (e)
        for (const TextLine& l : e->lines) total += l.height;
    return total;
}

void PopupText::create() {
    y -= 8;
    vspeed = -kRise;
    time = 10;
    mask_index = overlay_sprites(world()).popup_mask;
    alarm_[2] = 1;
    // 30 steps at 2 px each: the text climbs about 60 px before it stops.
    alarm_[1] = 30;
}

void PopupText::alarm(int n) {
    if (n == 2) {
        // The base box is 2 px square: these scales make it the text's size.
        image_xscale = popup_text_width(world(), mytext) / 2;
        image_yscale = popup_text_height(world(), mytext) / 2;
    } else if (n == 1) {
        vspeed = 0;
        visible = !visible;
        time -= 1;
        // From 10, the eleventh firing brings time to -1: the first comes at frame 30 and ten more
        // follow 2 frames apart, so the end is at frame 50.
        if (time < 0) {
            instance_destroy();
            return;
        }
        alarm_[1] = 2;
    }
}

// The older of two overlapping texts makes way upward.
void PopupText::step() {
    // One newer text is enough: the move is 2 px a step however many overlap, on top of the rise
    // while that lasts.
    for (Instance* other : world().instance_place_list(*this, x, y, PopupText::static_type()))
        if (other->id > id) {
            y -= kRise;
            return;
        }
}

PopupText* PopupText::show(World& world, double x, double y, std::string text) {
    PopupText* p = world.create<PopupText>(x, y);
    p->mytext = std::move(text);
    return p;
}

} // namespace hvx
