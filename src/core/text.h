#pragma once
// Coded text: "@" colour, shake and inline-sprite codes, "#" and newline
// breaks, all drawn upper-cased. A text is parsed and measured once, at its
// first draw, and kept in a bounded cache; later draws only walk the items.
#include "engine/gfx/renderer.h"
#include "engine/sprites.h"
#include "engine/world.h"

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hvx {

// What parsing needs: sizes of text in the current font, and the sprites
// by name.
struct TextMeasure {
    std::function<double(std::string_view)> width, height;
    const SpriteTable* sprites = nullptr;
};

struct TextItem {
    enum class Kind { run, colour, shake, sprite, line_break };
    Kind kind = Kind::run;
    std::string text;           // run: upper-cased
    double width = 0, height = 0; // run: measured; sprite: visible width and height
    int colour = 0;             // colour
    int sprite = -1;            // sprite: its number
    double speed = 0;           // sprite: frames per frame
    double xorigin = 0, yorigin = 0;
};

struct TextLine {
    double width = 0, height = 0;
};

struct TextEntry {
    std::vector<TextItem> items;
    std::vector<TextLine> lines;
    int shakes = 0; // "@q" codes
};

// Parses a coded text. Problems (a sprite speed that is no number) go to
// `report` when given.
TextEntry parse_text_hvx(std::string_view text, const TextMeasure& measure,
                         const std::function<void(const std::string&)>& report = nullptr);

// One drawing step of a laid-out text, in order.
struct TextOp {
    enum class Kind { colour, text, sprite };
    Kind kind = Kind::text;
    double x = 0, y = 0;
    const TextItem* item = nullptr;
};

// Places the items of an entry drawn at (x, y) under the caller's
// alignment; `width_a` is the width of "A" (inline sprites are followed by
// their width less that, plus 2); `shake_x` moves the first line only,
// since every later line starts again at x. Bottom alignment lifts the
// whole block.
std::vector<TextOp> layout_text_hvx(const TextEntry& entry, double x, double y, HAlign h, VAlign v,
                                    double width_a, double shake_x = 0);

// The parse cache, keyed by the whole text exactly as passed. Bounded:
// texts that carry changing numbers would otherwise add an entry per value
// for ever. The least recently drawn entry goes first.
class TextCache {
public:
    static constexpr std::size_t kDefaultCapacity = 4096;
    explicit TextCache(std::size_t capacity = kDefaultCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The entry of a text, parsed with `parse` when it is not cached.
    const TextEntry& get(const std::string& text, const std::function<TextEntry()>& parse);
    bool contains(const std::string& text) const { return index_.count(text) != 0; }
    std::size_t size() const { return index_.size(); }
    std::size_t capacity() const { return capacity_; }
    void clear();

private:
    using Order = std::list<std::pair<std::string, TextEntry>>;
    std::size_t capacity_;
    Order order_; // most recently used first
    std::unordered_map<std::string, Order::iterator> index_;
};

// ---- Drawing through the world's renderer (nothing without one).

// Three black copies at (x+1, y+1), (x+1, y) and (x, y+1), then the text in
// the current colour, under the caller's alignment. "#" breaks lines; the
// letter case is kept.
void draw_text_shadow(World& world, double x, double y, std::string_view text);
// Scaled and turned about (x, y); the black copies lie one scale unit off
// and are not turned with the text.
void draw_text_shadow_scale(World& world, double x, double y, std::string_view text, double xscale,
                            double yscale, double angle = 0);
// A coded text, upper-cased, in the controller's font (left selected). The
// colour stays at the last one the text set.
void draw_text_hvx(World& world, double x, double y, std::string_view text);

} // namespace hvx
