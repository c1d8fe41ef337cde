/*
 * Turns coded text into a flat list of items and line sizes, places those items as drawing steps,
 * and sends the steps to the renderer. Drawing selects the font first, then asks the cache for the
 * parsed entry, and the parser runs when the text is not there. Layout is redone at each draw
 * because position, alignment and shake can change while the entry stays the same. The steps point
 * into the cached entry, so it must stay in the cache until they are drawn. Text without "@" skips
 * all this and goes straight to the shadow drawing.
 */
#include "core/text.h"

#include "core/game.h"
#include "core/text_colours.h"
#include "core/uber_cont.h"
#include "engine/gfx/text.h"
#include "core/print.h"

#include <algorithm>
#include <charconv>

namespace hvx {

namespace {

bool is_break(char c) { return c == '#' || c == '\n'; }

// The whole string must be the number: "0.4" passes, "0.4x" fails because parsing stops before the
// end. `out` may already hold 0.4 in that failing case.
bool parse_speed(std::string_view s, double& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

TextItem colour_item(int colour) {
    TextItem it;
    it.kind = TextItem::Kind::colour;
    it.colour = colour;
    return it;
}

// Collects plain characters in `run_` until a code or break closes them into an item. `w_` and
// `h_` measure the line in progress and restart at a break. The measure and report are held by
// reference, so both must outlive the parser. Use a parser for one text, since `run` moves the
// entry out.
class Parser {
public:
    Parser(std::string_view text, const TextMeasure& m, const std::function<void(const std::string&)>& report)
        : text_(text), m_(m), report_(report) {}

    TextEntry run() {
        const std::size_t len = text_.size();
        // Positions count from 1; position len + 1 reads as empty.
        for (std::size_t i = 1; i <= len + 1; ++i) {
            const char c = i <= len ? text_[i - 1] : '\0';
            // The last character normally closes the run, but a final run of one character needs
            // the extra pass. In "ab", position 2 finds "a" waiting, adds "b" and closes; in "a",
            // position 1 only stores the letter and position 2 closes it.
            const bool at_end = i >= len;
            const bool code = i <= len && (c == '@' || is_break(c));
            if (code || (at_end && !run_.empty())) {
                // The last character belongs to the last run, except a
                // trailing break: that is the break below, drawn once.
                if (at_end && i <= len && !is_break(c)) run_.push_back(c);
                // Runs even when nothing was collected, as between two codes; layout skips the
                // empty item.
                close_run();
                // The returned position is the last one the code used, so the loop's own increment
                // lands on the first character after it.
                if (c == '@' && i <= len) i = read_code(i);
                if (is_break(c)) line_break();
                run_.clear();
            } else if (i <= len) {
                run_.push_back(c);
            }
        }
        // The last line has no break to record it, so lines number one more than breaks. After a
        // trailing break this line is 0 by 0 and adds nothing to the block's height.
        entry_.lines.push_back({w_, h_});
        return std::move(entry_);
    }

private:
    void close_run() {
        TextItem it;
        it.kind = TextItem::Kind::run;
        // Upper-casing comes before measuring, so the sizes belong to the letters that are drawn.
        it.text = utf8_upper(run_);
        it.width = m_.width(it.text);
        it.height = m_.height(it.text);
        w_ += it.width;
        h_ = std::max(h_, it.height);
        entry_.items.push_back(std::move(it));
    }

    void line_break() {
        TextItem it;
        it.kind = TextItem::Kind::line_break;
        entry_.items.push_back(std::move(it));
        // A blank line has no text height of its own, so it takes the height of a space and still
        // moves the next line down.
        entry_.lines.push_back({w_, std::max(h_, m_.height(" "))});
        w_ = h_ = 0;
    }

    // At the "@" at position i; returns the position of the code's last character.
    std::size_t read_code(std::size_t i) {
        const std::size_t len = text_.size();
        ++i;
        if (i > len) { // "@" at the very end: drawn as itself with the run
            entry_.items.push_back(colour_item(kTextWhite));
            return i;
        }
        const char code = text_[i - 1];
        // Shake also sets the colour back to white. Each "@q" is counted, and the draw adds one
        // random offset per count.
        if (code == 'q') {
            entry_.items.push_back(colour_item(kTextWhite));
            TextItem it;
            it.kind = TextItem::Kind::shake;
            entry_.items.push_back(std::move(it));
            ++entry_.shakes;
            return i;
        }
        if (code == '(') return read_sprite(i);
        for (const auto& cc : kTextColourCodes) {
            if (cc.letter == code) {
                entry_.items.push_back(colour_item(text_colour(cc.r, cc.g, cc.b)));
                return i;
            }
        }
        // An unknown letter is swallowed and means white: "@zab" draws "AB". This holds for "@#"
        // too, where the "#" makes no line break.
        entry_.items.push_back(colour_item(kTextWhite));
        return i;
    }

    // At the "(" at position i: "name)" or "name:speed)".
    std::size_t read_sprite(std::size_t i) {
        const std::size_t len = text_.size();
        std::string name, speed_text;
        bool in_speed = false;
        // The first ":" separates name from speed. Later ones join the speed text, so "name:1:2"
        // gives "1:2", which is reported as no number.
        for (++i; i <= len; ++i) {
            const char c = text_[i - 1];
            if (c == ')') break;
            if (c == ':' && !in_speed) {
                in_speed = true;
                continue;
            }
            (in_speed ? speed_text : name).push_back(c);
        }
        // Without a closing ")" the rest of the text is consumed and not drawn.
        if (i > len) { // the text ends before ")"
            entry_.items.push_back(colour_item(kTextWhite));
            return len;
        }
        double speed = 0;
        if (in_speed && !parse_speed(speed_text, speed)) {
            // A failed parse can leave the leading digits in `speed`, so it is set back to 0 and
            // the sprite stays on frame 0.
            speed = 0;
            if (report_) report_("draw_text_hvx: sprite speed \"" + speed_text + "\" is not a number");
        }
        const int spr = m_.sprites ? m_.sprites->find(name) : -1;
        const SpriteInfo* info = m_.sprites && spr >= 0 ? m_.sprites->get(spr) : nullptr;
        if (!info) {
            entry_.items.push_back(colour_item(kTextWhite));
            return i;
        }
        TextItem it;
        it.kind = TextItem::Kind::sprite;
        it.sprite = spr;
        it.speed = speed;
        // The box edges are both inside the sprite, hence the 1: left 2 and right 9 give a width
        // of 8. The line's height grows with the sprite, but `w_` counts runs alone.
        it.width = info->bbox_right - info->bbox_left + 1;
        it.height = info->height;
        it.xorigin = info->xorigin;
        it.yorigin = info->yorigin;
        h_ = std::max(h_, it.height);
        entry_.items.push_back(std::move(it));
        return i;
    }

    std::string_view text_;
    const TextMeasure& m_;
    const std::function<void(const std::string&)>& report_;
    TextEntry entry_;
    std::string run_;
    double w_ = 0, h_ = 0;
};

double start_x(double x0, const TextLine& line, HAlign h) {
    switch (h) {
    case HAlign::Centre: return x0 - line.width / 2;
    case HAlign::Right: return x0 - line.width;
    case HAlign::Left: break;
    }
    return x0;
}

} // namespace

TextEntry parse_text_hvx(std::string_view text, const TextMeasure& measure,
                         const std::function<void(const std::string&)>& report) {
    return Parser(text, measure, report).run();
}

// The returned steps hold pointers to the entry's items and must not outlive it.
std::vector<TextOp> layout_text_hvx(const TextEntry& entry, double x, double y, HAlign h, VAlign v,
                                    double width_a, double shake_x) {
    std::vector<TextOp> ops;
    if (entry.lines.empty()) return ops;
    const double x0 = x;
    double total = 0;
    for (const auto& l : entry.lines) total += l.height;
    x = start_x(x0, entry.lines[0], h) + shake_x;
    if (v == VAlign::Middle) y -= total / 2;
    if (v == VAlign::Bottom) y -= total;

    std::size_t line = 0;
    for (const auto& it : entry.items) {
        switch (it.kind) {
        case TextItem::Kind::colour: ops.push_back({TextOp::Kind::colour, x, y, &it}); break;
        case TextItem::Kind::run:
            // Empty runs draw nothing, and their width still goes through the same advance.
            if (!it.text.empty()) ops.push_back({TextOp::Kind::text, x, y, &it});
            x += it.width;
            break;
        case TextItem::Kind::sprite:
            // With an x origin of 8 the sprite is drawn at x + 10. If it is 16 wide and "A" is 8,
            // the next item starts at x + 10 as well.
            ops.push_back({TextOp::Kind::sprite, x + it.xorigin / 2 + 6, y + it.yorigin / 2 + 2, &it});
            x += it.width - width_a + 2;
            break;
        case TextItem::Kind::line_break:
            // The height of the line being left is added before the index moves on. The bound
            // check keeps the index valid for an entry with more breaks than lines.
            y += entry.lines[line].height;
            if (line + 1 < entry.lines.size()) ++line;
            x = start_x(x0, entry.lines[line], h);
            break;
        case TextItem::Kind::shake: break;
        }
    }
    return ops;
}

const TextEntry& TextCache::get(const std::string& text, const std::function<TextEntry()>& parse) {
    if (auto it = index_.find(text); it != index_.end()) {
        // Splicing moves the node without copying it, so the iterator kept in the index stays
        // valid.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    order_.emplace_front(text, parse());
    index_[text] = order_.begin();
    // The capacity is at least 1 and the new entry is at the front, so it survives this loop. The
    // index entry goes first because its key is read from the node about to be removed. A returned
    // reference lasts until its entry is evicted or cleared.
    while (index_.size() > capacity_) {
        index_.erase(order_.back().first);
        order_.pop_back();
    }
    return order_.front().second;
}

void draw_text_shadow(World& world, double x, double y, std::string_view text) {
    draw_text_shadow_scale(world, x, y, text, 1, 1, 0);
}

void draw_text_shadow_scale(World& world, double x, double y, std::string_view text, double xscale,
                            double yscale, double angle) {
    Renderer* r = world.renderer;
    if (!r) return;
    const int colour = r->draw_get_colour();
    // The black copies come first so that the text covers them, then the caller's colour is put
    // back for the text itself.
    r->draw_set_colour(c_black);
    r->draw_text_transformed(x + xscale, y + yscale, text, xscale, yscale, angle);
    r->draw_text_transformed(x + xscale, y, text, xscale, yscale, angle);
    r->draw_text_transformed(x, y + yscale, text, xscale, yscale, angle);
    r->draw_set_colour(colour);
    r->draw_text_transformed(x, y, text, xscale, yscale, angle);
}

void draw_text_hvx(World& world, double x, double y, std::string_view text) {
    Renderer* r = world.renderer;
    if (!r) return;
    Game& g = game(world);
    // The font must be selected before the parse below, which measures with the renderer's current
    // font.
    if (const UberCont* uc = uber(world)) r->draw_set_font(static_cast<int>(uc->font));
    if (text.find('@') == std::string_view::npos) {
        draw_text_shadow(world, x, y, utf8_upper(text));
        return;
    }
    const HAlign h = r->draw_get_halign();
    const VAlign v = r->draw_get_valign();
    // Layout already works out the alignment, so each piece is drawn from its left top corner. The
    // caller's settings are restored at the end.
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);

    const TextEntry& entry = g.draw_text_hvx_chache.get(std::string(text), [&] {
        TextMeasure m;
        m.width = [r](std::string_view s) { return r->string_width(s); };
        m.height = [r](std::string_view s) { return r->string_height(s); };
        m.sprites = world.sprites;
        return parse_text_hvx(text, m, [&world](const std::string& msg) { print(world, msg); });
    });

    // Chosen anew at every draw, cached or not.
    double dx = 0, dy = 0;
    // Two shake codes can move the text by up to 2 pixels each way. `dy` shifts the whole block,
    // while `dx` reaches the first line.
    for (int i = 0; i < entry.shakes; ++i) {
        dx += world.rand.random_range(-1, 1);
        dy += world.rand.random_range(-1, 1);
    }
    const double alpha = r->draw_get_alpha();
    for (const TextOp& op : layout_text_hvx(entry, x, y + dy, h, v, r->string_width("A"), dx)) {
        switch (op.kind) {
        case TextOp::Kind::colour: r->draw_set_colour(op.item->colour); break;
        case TextOp::Kind::text: draw_text_shadow_scale(world, op.x, op.y, op.item->text, 1, 1); break;
        case TextOp::Kind::sprite:
            // The frame follows game time: at time 30 a speed of 0.4 gives frame 12. White keeps
            // colour codes from tinting the sprite, and the current alpha is passed by hand.
            r->draw_sprite_ext(op.item->sprite, g.time * op.item->speed, op.x, op.y, 1, 1, 0, c_white, alpha);
            break;
        }
    }
    r->draw_set_halign(h);
    r->draw_set_valign(v);
}

void TextCache::clear() {
    order_.clear();
    index_.clear();
}

} // namespace hvx
