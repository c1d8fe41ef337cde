/*
 * Draws sprites, surfaces, shapes and text in software into Image buffers. An attached World
 * drives it through draw_hook: begin_world sizes and clears view_, begin_overlay carries that
 * picture into frame_, and end_frame drops leftover targets. In between, a drawing method asks
 * target() for the image to write to and for the scale and offset that map its coordinates there,
 * then hands pixels to the blitter, the triangle filler or the span filler. Colour, opacity, fog,
 * blend mode, font and alignment are members read at the moment of each draw, so they must be set
 * beforehand. Sprite pixels live in store_, indexed by sprite number, and placeholders are built
 * there on first use.
 */
#include "engine/gfx/renderer.h"

#include "engine/gfx/font_table.h"
#include "engine/gfx/placeholder.h"
#include "engine/gfx/text.h"
#include "engine/gmath.h"
#include "engine/log.h"
#include "engine/world.h"

#include <algorithm>
#include <optional>
#include <bit>
#include <cmath>
#include <type_traits>

namespace hvx {

namespace {
// Size comes from the first frame alone, so the frames passed in should share one size. binary and
// opaque run parallel to frames: index n in each describes frame n, which draw_sprite_general
// relies on.
SpritePixels make_pixels(std::vector<Image> frames, double xo, double yo) {
    SpritePixels p;
    p.w = frames.empty() ? 0 : frames[0].w;
    p.h = frames.empty() ? 0 : frames[0].h;
    p.xorigin = xo;
    p.yorigin = yo;
    for (const Image& f : frames) {
        p.binary.push_back(alpha_is_binary(f));
        p.opaque.push_back(opaque_box(f));
    }
    // Moved last, because the loop above still reads the images.
    p.frames = std::move(frames);
    return p;
}
} // namespace

// Table sprites get slots by their own number, and dynamic sprites are numbered from the end of
// that range, so the two kinds cannot collide.
Renderer::Renderer(const SpriteTable& sprites, const std::string& assets_dir) : table_(sprites), view_(320, 240) {
    store_.resize(static_cast<std::size_t>(std::max(table_.max_number() + 1, 0)));
    // Only numbers present in the table are marked due. A gap in the numbering keeps an empty
    // entry, for which pixels() returns null.
    table_.for_each([&](const SpriteInfo& s) { store_[s.number].due = true; });
    next_dynamic_ = static_cast<int>(store_.size());
    // Fonts are stored by their number, not by their position in kFonts, so each number has to be
    // below the size of kFonts.
    fonts_.resize(kFonts.size());
    for (const auto& f : kFonts) fonts_[f.number].load(assets_dir + "/fonts/" + std::string(f.file));
    clear_view();
    // Gives frame_ a valid picture before the first overlay pass has run.
    frame_ = view_;
}

Renderer::~Renderer() { detach(); }

// ---------------------------------------------------------------- passes

void Renderer::attach(World& world) {
    detach();
    world_ = &world;
    world.renderer = this;
    world.draw_hook = [this](DrawStage stage) {
        World& w = *world_;
        switch (stage) {
        case DrawStage::World:
            // The hook turns sizes to whole pixels with round_even. sync_overlay_size rounds the
            // GUI size the same way, so an unchanged size compares equal there.
            begin_world(w.view_x, w.view_y, static_cast<int>(round_even(w.view_w)),
                        static_cast<int>(round_even(w.view_h)));
            break;
        case DrawStage::Overlay:
            begin_overlay(static_cast<int>(round_even(w.gui_w)), static_cast<int>(round_even(w.gui_h)));
            break;
        case DrawStage::Done: end_frame(); break;
        }
    };
}

void Renderer::detach() {
    if (!world_) return;
    // Another renderer may have attached to the same world since. Its pointer and hook are then
    // left alone, and only this side of the link is dropped.
    if (world_->renderer == this) {
        world_->renderer = nullptr;
        world_->draw_hook = nullptr;
    }
    world_ = nullptr;
}

// Must come before any drawing of the frame: it discards surface targets left over from earlier,
// leaves overlay mode and sets the offset target() applies to world coordinates.
void Renderer::begin_world(double view_x, double view_y, int view_w, int view_h) {
    // A side of at least 1 keeps the divisions by view_.w and view_.h in begin_overlay valid.
    view_w = std::clamp(view_w, 1, kMaxImageSide);
    view_h = std::clamp(view_h, 1, kMaxImageSide);
    if (view_.w != view_w || view_.h != view_h) {
        view_ = Image(view_w, view_h);
        // A fresh image does not hold the background colour, so the mark has to go or clear_view
        // would skip its fill.
        view_clean_ = false;
    }
    clear_view();
    stack_.clear();
    in_overlay_ = false;
    // A NaN or infinite position would spoil each coordinate it is added to, so the view falls
    // back to 0 on that axis.
    view_x_ = std::isfinite(view_x) ? view_x : 0;
    view_y_ = std::isfinite(view_y) ? view_y : 0;
}

// Starts the overlay pass with the finished view as its backdrop. From here on draws land in
// frame_ and view_ keeps the world picture, until the next begin_world clears it.
void Renderer::begin_overlay(int gui_w, int gui_h) {
    if (!stack_.empty()) log_warn("renderer: a surface target was left set at the end of the world pass");
    stack_.clear();
    gui_w = std::clamp(gui_w, 1, kMaxImageSide);
    gui_h = std::clamp(gui_h, 1, kMaxImageSide);
    // Reused when the size holds: a fresh buffer every frame costs page faults.
    if (frame_.w != gui_w || frame_.h != gui_h) frame_ = Image(gui_w, gui_h);
    // The frame is shown as it is: the view's alpha does not carry over.
    if (gui_w == view_.w && gui_h == view_.h) {
        // While view_clean_ holds, view_ is one solid colour, so filling gives the same picture as
        // copying without reading view_.
        if (view_clean_) fill_pixels(frame_.px.data(), frame_.px.size(), clean_pixel_);
        else copy_opaque(frame_.px.data(), view_.px.data(), frame_.px.size());
    } else {
        // Letterbox: the view as large as fits, centred, copied unsmoothed
        // (whatever its alpha: the view is what the player sees).
        frame_.fill(make_pixel(c_black, 255));
        // The smaller ratio wins so that both sides fit. A 320x240 view in a 640x360 GUI has
        // ratios 2 and 1.5, so k is 1.5, the picture is 480x360, and x0 = (640 - 480) / 2 = 80
        // with y0 = 0.
        const double k = std::min(static_cast<double>(gui_w) / view_.w, static_cast<double>(gui_h) / view_.h);
        const int dw = std::max(1, static_cast<int>(view_.w * k)), dh = std::max(1, static_cast<int>(view_.h * k));
        const int x0 = (gui_w - dw) / 2, y0 = (gui_h - dh) / 2;
        for (int y = 0; y < dh; ++y) {
            // Nearest source row, multiplied before dividing to keep precision; long long gives
            // the product room. With 240 view rows shown on 360, y = 100 reads row 66.
            const int sy = static_cast<int>(static_cast<long long>(y) * view_.h / dh);
            for (int x = 0; x < dw; ++x)
                frame_.at(x0 + x, y0 + y) = view_.at(static_cast<int>(static_cast<long long>(x) * view_.w / dw), sy);
        }
        make_opaque(frame_.px.data(), frame_.px.size());
    }
    in_overlay_ = true;
    gui_w_ = gui_w;
    gui_h_ = gui_h;
    // frame_ now matches the GUI size exactly, so the scale starts at 1 and changes only if the
    // world alters its GUI size during the pass.
    gui_sx_ = gui_sy_ = 1;
}

void Renderer::end_frame() {
    if (!stack_.empty()) log_warn("renderer: a surface target was left set at the end of the frame");
    stack_.clear();
    in_overlay_ = false;
}

const Image& Renderer::view_image() const { return view_; }

// Follows a GUI size changed in the middle of the overlay pass; target() calls it on each overlay
// draw. What was already drawn is kept, and later draws are scaled to cover the same frame.
void Renderer::sync_overlay_size() {
    if (!world_) return;
    const double nw = std::clamp(round_even(world_->gui_w), 1.0, static_cast<double>(kMaxImageSide));
    const double nh = std::clamp(round_even(world_->gui_h), 1.0, static_cast<double>(kMaxImageSide));
    if (nw == gui_w_ && nh == gui_h_) return;
    gui_w_ = nw;
    gui_h_ = nh;
    // The buffer grows only when both sides do, by resampling what is there. Going from 320x240 to
    // 640x480 gives a new frame at scale 1, while going to 160x120 keeps the 320x240 buffer and
    // sets both scales to 2.
    if (nw > frame_.w && nh > frame_.h) {
        Image big(static_cast<int>(nw), static_cast<int>(nh));
        for (int y = 0; y < big.h; ++y) {
            const int sy = static_cast<int>(static_cast<long long>(y) * frame_.h / big.h);
            for (int x = 0; x < big.w; ++x)
                big.at(x, y) = frame_.at(static_cast<int>(static_cast<long long>(x) * frame_.w / big.w), sy);
        }
        frame_ = std::move(big);
    }
    gui_sx_ = frame_.w / nw;
    gui_sy_ = frame_.h / nh;
}

// Keeps the rule behind view_clean_: while it is true, each pixel of view_ equals clean_pixel_. A
// frame in which nothing touched the view therefore needs no second fill, unless background_ has
// changed.
void Renderer::clear_view() {
    const Pixel p = make_pixel(background_, 255);
    if (view_clean_ && clean_pixel_ == p) return;
    view_.fill(p);
    view_clean_ = true;
    clean_pixel_ = p;
}

// Picks the destination in order of priority: the innermost surface target, then the overlay
// frame, then the view. The result holds the image, an id (-1 for the view, -2 for the overlay), a
// scale and an offset, applied as x * sx + tx. With the view at x = 100, a world x of 130 lands on
// column 30. Call it afresh for each draw, since its answer depends on the current pass and stack.
Renderer::Target Renderer::target() {
    if (!stack_.empty()) {
        const Target& t = stack_.back();
        // The stack stores the id and the image is looked up on each call, so a surface freed
        // while it is the target yields a null img. Callers test for that and draw nothing.
        Image* img = (t.surface >= 0 && t.surface < static_cast<int>(surfaces_.size())) ? surfaces_[t.surface].get()
                                                                                         : nullptr;
        return {img, t.surface, 1, 1, 0, 0};
    }
    if (in_overlay_) {
        sync_overlay_size();
        return {&frame_, -2, gui_sx_, gui_sy_, 0, 0};
    }
    view_clean_ = false; // whoever asks may draw
    return {&view_, -1, 1, 1, -view_x_, -view_y_};
}

// Combines the caller's colour and opacity with the current fog and blend mode. Only the low 24
// bits of the colour are kept.
Paint Renderer::paint(int colour, double alpha) const {
    Paint p;
    p.tint = colour & 0xFFFFFF;
    p.alpha = alpha_byte(alpha);
    p.flat = fog_;
    p.flat_colour = fog_colour_;
    p.mode = blend_;
    return p;
}

// Common path for sprites, surfaces and glyphs that go through the blitter. The placement arrives
// in world, GUI or surface coordinates and is mapped to the target here, so callers must not apply
// the target's scale or offset themselves.
void Renderer::draw_image(const Image& src, int sx, int sy, int sw, int sh, Placement at, const Paint& p,
                          const Paint* then) {
    Target t = target();
    if (!t.img) return;
    at.x = at.x * t.sx + t.tx;
    at.y = at.y * t.sy + t.ty;
    at.xs *= t.sx;
    at.ys *= t.sy;
    if (&src == t.img) {
        // Drawing a surface onto itself reads the pixels as they were.
        const Image copy = src;
        blit(*t.img, clip_of(*t.img), copy, sx, sy, sw, sh, at, p);
        // Copied again after the first pass, so the second one reads what the first left behind,
        // just as two separate draws would.
        if (then) blit(*t.img, clip_of(*t.img), Image(src), sx, sy, sw, sh, at, *then);
        return;
    }
    blit(*t.img, clip_of(*t.img), src, sx, sy, sw, sh, at, p, then);
}

// ---------------------------------------------------------------- state

void Renderer::draw_set_font(int font) {
    // An unknown number leaves the current font in place.
    if (font >= 0 && font < static_cast<int>(fonts_.size())) font_ = font;
}

// Null covers both a number out of range and a font that did not load, so one check is enough for
// callers.
const BitmapFont* Renderer::font(int number) const {
    if (number < 0 || number >= static_cast<int>(fonts_.size()) || !fonts_[number].loaded()) return nullptr;
    return &fonts_[number];
}

// ---------------------------------------------------------------- surfaces

int Renderer::surface_create(int w, int h) {
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
        log_error("surface_create: bad size " + std::to_string(w) + "x" + std::to_string(h));
        return -1;
    }
    surfaces_.push_back(std::make_unique<Image>(w, h));
    return static_cast<int>(surfaces_.size()) - 1;
}

bool Renderer::surface_exists(int id) const { return surface_image(id) != nullptr; }

const Image* Renderer::surface_image(int id) const {
    // Id -1 names the view itself, which lets it be measured, saved, drawn or cropped like a
    // surface.
    if (id == -1) return &view_;
    if (id < 0 || id >= static_cast<int>(surfaces_.size())) return nullptr;
    return surfaces_[id].get();
}

Image* Renderer::surface_image(int id) {
    // The caller receives a writable pointer, so the view can no longer be assumed to be one solid
    // colour.
    if (id == -1) view_clean_ = false;
    return const_cast<Image*>(static_cast<const Renderer*>(this)->surface_image(id));
}

// Empties the slot without removing it, because erasing would shift the ids of the surfaces after
// it. Freeing twice does nothing.
void Renderer::surface_free(int id) {
    if (id < 0 || id >= static_cast<int>(surfaces_.size())) return;
    surfaces_[id].reset();
}

int Renderer::surface_get_width(int id) const {
    const Image* s = surface_image(id);
    return s ? s->w : 0;
}

int Renderer::surface_get_height(int id) const {
    const Image* s = surface_image(id);
    return s ? s->h : 0;
}

// Targets nest: each successful call needs one surface_reset_target() to return to the target
// before it. The view is refused as a target although surface_image() accepts -1.
bool Renderer::surface_set_target(int id) {
    if (id < 0 || !surface_exists(id)) {
        log_error("surface_set_target: no surface " + std::to_string(id));
        return false;
    }
    // The image is left null on purpose of lookup: target() finds it by id at each draw.
    stack_.push_back({nullptr, id, 1, 1, 0, 0});
    return true;
}

bool Renderer::surface_reset_target() {
    if (stack_.empty()) return false;
    stack_.pop_back();
    return true;
}

bool Renderer::surface_save(int id, const std::string& path) const {
    const Image* s = surface_image(id);
    if (!s) {
        log_error("surface_save: no surface " + std::to_string(id));
        return false;
    }
    return save_png(*s, path);
}

// Drops the pixels of each surface but keeps the slots, so old ids read as missing rather than out
// of step, and new surfaces get higher ids.
void Renderer::lose_surfaces() {
    for (auto& s : surfaces_) s.reset();
}

int Renderer::surface_count() const {
    return static_cast<int>(std::count_if(surfaces_.begin(), surfaces_.end(), [](const auto& s) { return s != nullptr; }));
}

// Overwrites the whole target, alpha included, instead of blending over it.
void Renderer::draw_clear_alpha(int colour, double alpha) {
    Target t = target();
    if (t.img) t.img->fill(make_pixel(colour, alpha_byte(alpha)));
}

void Renderer::draw_surface_ext(int id, double x, double y, double xs, double ys, double angle, int colour,
                                double alpha) {
    const Image* s = surface_image(id);
    if (!s) return;
    Placement at{x, y, 0, 0, xs, ys, angle};
    draw_image(*s, 0, 0, s->w, s->h, at, paint(colour, alpha));
}

// Stretching is a scale relative to the surface's own size: a surface 160 wide drawn with w = 320
// gets a horizontal scale of 2.
void Renderer::draw_surface_stretched(int id, double x, double y, double w, double h) {
    const Image* s = surface_image(id);
    if (!s) return;
    Placement at{x, y, 0, 0, w / s->w, h / s->h, 0};
    draw_image(*s, 0, 0, s->w, s->h, at, paint(c_white, alpha_));
}

// x and y say where the top left corner of the part lands, not where that of the whole surface
// would.
void Renderer::draw_surface_part(int id, int left, int top, int w, int h, double x, double y) {
    const Image* s = surface_image(id);
    if (!s) return;
    Placement at{x, y, 0, 0, 1, 1, 0};
    draw_image(*s, left, top, w, h, at, paint(c_white, alpha_));
}

// ---------------------------------------------------------------- sprites

void Renderer::set_placeholder_words(std::function<std::string(std::string_view, int)> words) {
    words_.words = std::move(words);
    words_.big = font(font_find("fontBig"));
    words_.standard = font(kStandardFont);
    words_.small = font(font_find("fontSmall"));
    for (SpritePixels& p : store_)
        if (p.placeholder) p.due = true;
}

std::vector<Image> Renderer::placeholder_frames(int spr) const {
    const SpriteInfo* s = table_.get(spr);
    return s ? make_placeholder(*s, &words_) : std::vector<Image>{};
}

// Gives the pixels of a sprite, building its placeholder on first request even though the method
// is const. Returns null for a bad number or a sprite without frames. Do not keep the pointer
// across a call that adds, replaces or deletes a sprite, since those resize store_ or overwrite
// its entries.
const SpritePixels* Renderer::pixels(int spr) const {
    if (spr < 0 || spr >= static_cast<int>(store_.size())) return nullptr;
    SpritePixels& p = store_[spr];
    if (p.due) {
        // Exactly what start-up would have made: the table does not change.
        const SpriteInfo* s = table_.get(spr);
        // Replaces the entry as a whole, due flag included, so the placeholder flag has to be set
        // after this line.
        p = s ? make_pixels(make_placeholder(*s, &words_), s->xorigin, s->yorigin) : SpritePixels{};
        p.placeholder = s != nullptr;
    }
    return p.frames.empty() ? nullptr : &p;
}

const SpriteInfo* Renderer::info(int spr) const {
    // Sprites made at run time are described in dynamic_; other numbers fall through to the table.
    if (auto it = dynamic_.find(spr); it != dynamic_.end()) return &it->second;
    return table_.get(spr);
}

// Turns a frame index of any size into an existing frame by dropping the fraction and wrapping.
// With 3 frames, 4.7 gives 4 % 3 = 1, and -1 leaves remainder -1, which becomes 2.
const Image* Renderer::sprite_frame(int spr, double sub) const {
    const SpritePixels* p = pixels(spr);
    if (!p) return nullptr;
    const double n = static_cast<double>(p->frames.size());
    // Whole numbers of the frame index wrap by an integer remainder, as fmod would.
    if (sub > -9e15 && sub < 9e15) {
        const auto count = static_cast<long long>(p->frames.size());
        long long i = static_cast<long long>(sub) % count;
        if (i < 0) i += count;
        return &p->frames[static_cast<std::size_t>(i)];
    }
    double i = std::isfinite(sub) ? std::fmod(std::trunc(sub), n) : 0.0;
    if (i < 0) i += n;
    return &p->frames[static_cast<std::size_t>(i)];
}

// Appends an entry to the log with the pass and a snapshot of the drawing state; the caller then
// overwrites what its own arguments decide. log_ must be set, and the reference should be filled
// in before another entry is added.
DrawCall& Renderer::log_call(DrawCall::Kind kind) {
    DrawCall& c = log_->emplace_back();
    c.kind = kind;
    if (!stack_.empty()) {
        c.pass = DrawPass::surface;
        c.surface = stack_.back().surface;
    } else {
        c.pass = in_overlay_ ? DrawPass::overlay : DrawPass::world;
    }
    c.colour = colour_;
    c.alpha = alpha_;
    c.flat = fog_;
    c.flat_colour = fog_colour_;
    c.blend = blend_;
    c.halign = halign_;
    c.valign = valign_;
    c.font = font_;
    return c;
}

void Renderer::log_sprite(int spr, double sub, int left, int top, int w, int h, double x, double y, double xs,
                          double ys, double angle, int colour, double alpha) {
    const Image* f = sprite_frame(spr, sub);
    DrawCall& c = log_call(DrawCall::Kind::sprite);
    c.sprite = info_or_none(spr).name;
    // The frame number is recovered from the pointer's distance to the first frame, so the log
    // shows the wrapped index. The sprite must have frames, which draw_sprite_general and
    // draw_sprite_pos check before logging.
    c.frame = static_cast<int>(f - store_[spr].frames.data());
    c.part_left = left, c.part_top = top, c.part_w = w, c.part_h = h;
    c.x = x, c.y = y;
    c.w = w * xs, c.h = h * ys;
    c.xscale = xs, c.yscale = ys, c.angle = angle;
    c.colour = colour & 0xFFFFFF;
    c.alpha = alpha;
}

// `then`, when given, holds a second colour and opacity drawn over the first.
void Renderer::draw_sprite_general(int spr, double sub, int left, int top, int w, int h, Placement at, int colour,
                                   double alpha, const double* then) {
    const Image* f = sprite_frame(spr, sub);
    if (!f) return;
    if (log_ && !log_paused_) [[unlikely]] {
        log_sprite(spr, sub, left, top, w, h, at.x, at.y, at.xs, at.ys, at.angle, colour, alpha);
        if (then) log_sprite(spr, sub, left, top, w, h, at.x, at.y, at.xs, at.ys, at.angle, static_cast<int>(then[0]), then[1]);
    }
    Paint p = paint(colour, alpha);
    const SpritePixels& sp = store_[spr];
    const std::size_t n = static_cast<std::size_t>(f - sp.frames.data());
    // Taken from the test make_pixels ran on this frame; the second paint gets the same flag
    // because it draws the same texels.
    p.binary_alpha = sp.binary[n] != 0;
    std::optional<Paint> p2;
    if (then) {
        p2 = paint(static_cast<int>(then[0]), then[1]);
        p2->binary_alpha = p.binary_alpha;
    }
    // Only the part's texels that are not clear: its corner moves, the origin with it.
    const Clip& o = sp.opaque[n];
    const int l = std::max(left, o.x0), t = std::max(top, o.y0);
    const int r = std::min(left + w, o.x1), b = std::min(top + h, o.y1);
    if (r <= l || b <= t) return;
    // The origin is measured from the corner of the part, so it moves back by as much as the
    // corner moves in. With origin 16 and visible texels starting at column 10, ox becomes 6, and
    // column 10 still lands 6 left of x, as it did before trimming.
    at.ox -= l - left;
    at.oy -= t - top;
    draw_image(*f, l, t, r - l, b - t, at, p, p2 ? &*p2 : nullptr);
}

void Renderer::draw_sprite(int spr, double sub, double x, double y) {
    draw_sprite_ext(spr, sub, x, y, 1, 1, 0, c_white, alpha_);
}

void Renderer::draw_sprite_ext(int spr, double sub, double x, double y, double xs, double ys, double angle, int colour,
                               double alpha) {
    const SpritePixels* p = pixels(spr);
    if (!p) return;
    draw_sprite_general(spr, sub, 0, 0, p->w, p->h, Placement{x, y, p->xorigin, p->yorigin, xs, ys, angle}, colour,
                        alpha);
}

// Gives the result of two draws of one sprite at the same place, the second with its own colour
// and opacity, with the frame lookup and trimming done once.
void Renderer::draw_sprite_ext_twice(int spr, double sub, double x, double y, double xs, double ys, double angle,
                                     int colour, double alpha, int colour2, double alpha2) {
    const SpritePixels* p = pixels(spr);
    if (!p) return;
    const double then[2] = {static_cast<double>(colour2), alpha2};
    draw_sprite_general(spr, sub, 0, 0, p->w, p->h, Placement{x, y, p->xorigin, p->yorigin, xs, ys, angle}, colour,
                        alpha, then);
}

void Renderer::draw_sprite_part(int spr, double sub, int left, int top, int w, int h, double x, double y) {
    draw_sprite_part_ext(spr, sub, left, top, w, h, x, y, 1, 1, c_white, alpha_);
}

// The sprite's own origin is not used: x and y place the top left corner of the part.
void Renderer::draw_sprite_part_ext(int spr, double sub, int left, int top, int w, int h, double x, double y,
                                    double xs, double ys, int colour, double alpha) {
    draw_sprite_general(spr, sub, left, top, w, h, Placement{x, y, 0, 0, xs, ys, 0}, colour, alpha);
}

void Renderer::draw_sprite_stretched(int spr, double sub, double x, double y, double w, double h) {
    draw_sprite_stretched_ext(spr, sub, x, y, w, h, c_white, alpha_);
}

void Renderer::draw_sprite_stretched_ext(int spr, double sub, double x, double y, double w, double h, int colour,
                                         double alpha) {
    const SpritePixels* p = pixels(spr);
    if (!p) return;
    // The origin is 0, so x and y are the corner of the stretched box. A sprite 16 wide with w =
    // 40 gets a scale of 2.5.
    draw_sprite_general(spr, sub, 0, 0, p->w, p->h, Placement{x, y, 0, 0, w / p->w, h / p->h, 0}, colour, alpha);
}

// Maps a frame onto four free corners, given clockwise from the texture's top left. The two
// triangles share the diagonal from corner 1 to corner 3, so the image can bend along that line
// when the corners do not form a parallelogram.
void Renderer::draw_sprite_pos(int spr, double sub, double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4, double alpha) {
    const Image* f = sprite_frame(spr, sub);
    if (!f) return;
    if (log_ && !log_paused_) [[unlikely]] {
        log_sprite(spr, sub, 0, 0, f->w, f->h, x1, y1, 1, 1, 0, c_white, alpha);
        // The log entry keeps the first corner as x, y and the opposite one as x2, y2.
        log_->back().x2 = x3, log_->back().y2 = y3;
    }
    const int a = alpha_byte(alpha);
    const int c = fog_ ? fog_colour_ : c_white;
    Vertex v1{x1, y1, c, a, 0, 0}, v2{x2, y2, c, a, double(f->w), 0}, v3{x3, y3, c, a, double(f->w), double(f->h)},
        v4{x4, y4, c, a, 0, double(f->h)};
    fill_tri(v1, v2, v3, f, 0, 0, f->w, f->h, fog_);
    fill_tri(v1, v3, v4, f, 0, 0, f->w, f->h, fog_);
}

int Renderer::sprite_find(std::string_view name) const {
    const int n = table_.find(name);
    // Searches table names only, so a sprite made at run time is not found this way.
    return sprite_exists(n) ? n : -1;
}

// Lets callers read sizes and frames without a null check: a missing sprite gives one shared entry
// with no frames.
const SpritePixels& Renderer::pixels_or_none(int spr) const {
    static const SpritePixels none;
    const SpritePixels* p = pixels(spr);
    return p ? *p : none;
}

const SpriteInfo& Renderer::info_or_none(int spr) const {
    // Sizes, frame count and the far box edges are set to zero explicitly, so a missing sprite
    // measures as nothing.
    static const SpriteInfo none = [] {
        SpriteInfo i;
        i.frames = i.width = i.height = 0;
        i.bbox_right = i.bbox_bottom = 0;
        return i;
    }();
    const SpriteInfo* i = sprite_exists(spr) ? info(spr) : nullptr;
    return i ? *i : none;
}

// Numbers only go up. One that was deleted is not handed out again, so a stale number cannot show
// a newer sprite.
int Renderer::new_sprite_number() {
    const int n = next_dynamic_++;
    if (static_cast<int>(store_.size()) <= n) store_.resize(static_cast<std::size_t>(n) + 1);
    return n;
}

namespace {
SpriteInfo dynamic_info(int number, int frames, int w, int h, double xo, double yo) {
    SpriteInfo s;
    s.number = number;
    s.frames = frames;
    s.width = w;
    s.height = h;
    s.xorigin = xo;
    s.yorigin = yo;
    s.bbox_left = s.bbox_top = 0;
    // The box edges are inclusive: a sprite 16 wide spans columns 0 to 15.
    s.bbox_right = w - 1;
    s.bbox_bottom = h - 1;
    s.category = "dynamic";
    return s;
}
} // namespace

// Expects at least one frame, since frames[0] is read unchecked; the callers make sure of it. The
// description is filled in before the frames are moved into store_.
int Renderer::add_dynamic(std::vector<Image> frames, double xorig, double yorig) {
    const int n = new_sprite_number();
    dynamic_[n] = dynamic_info(n, static_cast<int>(frames.size()), frames[0].w, frames[0].h, xorig, yorig);
    store_[n] = make_pixels(std::move(frames), xorig, yorig);
    return n;
}

int Renderer::sprite_create_from_surface(int surface, int x, int y, int w, int h, double xorig, double yorig) {
    const Image* s = surface_image(surface);
    if (!s) {
        log_error("sprite_create_from_surface: no surface " + std::to_string(surface));
        return -1;
    }
    // The crop is a separate image, so the new sprite does not change when the surface is drawn on
    // or freed later.
    Image part = s->crop(x, y, w, h);
    if (part.empty()) return -1;
    std::vector<Image> frames;
    frames.push_back(std::move(part));
    return add_dynamic(std::move(frames), xorig, yorig);
}

// Copies the whole current target as a single frame: the top surface target if one is set,
// otherwise the overlay frame or the view.
int Renderer::sprite_create_from_frame(double xorig, double yorig) {
    Target t = target();
    if (!t.img) return -1;
    std::vector<Image> frames;
    frames.push_back(*t.img);
    return add_dynamic(std::move(frames), xorig, yorig);
}

// Only sprites made at run time can be deleted; table sprites return false. The emptied entry
// stays in store_, so the numbers of other sprites hold.
bool Renderer::sprite_delete(int spr) {
    auto it = dynamic_.find(spr);
    if (it == dynamic_.end()) return false;
    dynamic_.erase(it);
    store_[spr] = SpritePixels{};
    return true;
}

namespace {
// A PNG strip cut into frames; empty (and logged) when it cannot be.
std::vector<Image> load_strip(const std::string& path, int frames, const char* who) {
    auto img = load_png(path);
    if (!img) return {};
    // Each frame needs at least one column of the strip, so there cannot be more frames than
    // pixels across.
    if (frames < 1 || frames > img->w) {
        log_error(std::string(who) + ": " + path + " cannot hold " + std::to_string(frames) + " frames");
        return {};
    }
    return cut_strip(*img, frames);
}
} // namespace

int Renderer::sprite_add(const std::string& path, int frames, double xorig, double yorig) {
    std::vector<Image> cut = load_strip(path, frames, "sprite_add");
    return cut.empty() ? -1 : add_dynamic(std::move(cut), xorig, yorig);
}

bool Renderer::sprite_replace(int spr, const std::string& path, int frames, double xorig, double yorig) {
    if (!sprite_exists(spr)) {
        log_error("sprite_replace: no sprite " + std::to_string(spr));
        return false;
    }
    std::vector<Image> cut = load_strip(path, frames, "sprite_replace");
    return !cut.empty() && sprite_set_frames(spr, std::move(cut), xorig, yorig);
}

// Checks the frames before changing anything, so a refused call leaves the old sprite whole.
// Sprites from the table keep their table description; only the pixels and origin in store_, which
// the drawing methods use, are replaced.
bool Renderer::sprite_set_frames(int spr, std::vector<Image> frames, double xorig, double yorig) {
    if (!sprite_exists(spr) || frames.empty() || frames[0].empty()) return false;
    for (const Image& f : frames)
        if (f.w != frames[0].w || f.h != frames[0].h) return false;
    if (auto it = dynamic_.find(spr); it != dynamic_.end())
        it->second = dynamic_info(spr, static_cast<int>(frames.size()), frames[0].w, frames[0].h, xorig, yorig);
    store_[spr] = make_pixels(std::move(frames), xorig, yorig);
    return true;
}

// Counts the view, the frame, the sprite frames and the live surfaces. A placeholder still waiting
// to be built adds nothing until its first use, and font atlases are not included.
std::size_t Renderer::pixel_bytes() const {
    std::size_t n = (view_.px.size() + frame_.px.size()) * sizeof(Pixel);
    for (const auto& s : store_)
        for (const auto& f : s.frames) n += f.px.size() * sizeof(Pixel);
    for (const auto& s : surfaces_)
        if (s) n += s->px.size() * sizeof(Pixel);
    return n;
}

// ---------------------------------------------------------------- primitives

void Renderer::fill_tri(Vertex a, Vertex b, Vertex c, const Image* tex, int sx, int sy, int sw, int sh,
                        bool tex_flat) {
    Target t = target();
    if (!t.img) return;
    for (Vertex* v : {&a, &b, &c}) {
        v->x = v->x * t.sx + t.tx;
        v->y = v->y * t.sy + t.ty;
    }
    fill_triangle(*t.img, clip_of(*t.img), a, b, c, blend_, tex, sx, sy, sw, sh, tex_flat);
}

namespace {
// Pixel range whose centres lie in [a, b).
void centre_range(double a, double b, int lo, int hi, int& p0, int& p1) {
    // Written with negated comparisons so that NaN becomes lo at both ends, which is an empty
    // range. Clamping before the cast keeps huge values from overflowing int.
    auto clampi = [&](double v) { return !(v > lo) ? lo : !(v < hi) ? hi : static_cast<int>(v); };
    p0 = clampi(std::ceil(a - 0.5));
    p1 = clampi(std::ceil(b - 0.5));
}
} // namespace

void Renderer::draw_point(double x, double y) { draw_rectangle(x, y, x, y, false); }

// Corners are inclusive, so the far sides get 1 added before filling: x from 2 to 4 covers three
// columns, and equal corners cover one pixel. They may come in any order, as they are sorted
// first.
void Renderer::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    Target t = target();
    if (!t.img) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (log_ && !log_paused_) [[unlikely]] {
        DrawCall& c = log_call(DrawCall::Kind::rectangle);
        c.x = x1, c.y = y1, c.x2 = x2, c.y2 = y2;
        c.w = x2 - x1 + 1, c.h = y2 - y1 + 1;
        c.outline = outline;
    }
    const int a = alpha_byte(alpha_);
    auto fill = [&](double ax, double ay, double bx, double by) {
        int px0, px1, py0, py1;
        // Edges are mapped to the target before being rounded to pixels, so neighbouring
        // rectangles meet without a gap or overlap when the overlay is scaled.
        centre_range(ax * t.sx + t.tx, bx * t.sx + t.tx, 0, t.img->w, px0, px1);
        centre_range(ay * t.sy + t.ty, by * t.sy + t.ty, 0, t.img->h, py0, py1);
        for (int py = py0; py < py1; ++py) fill_span(*t.img, py, px0, px1, colour_, a, blend_);
    };
    // With whole coordinates a difference below 2 leaves no interior, so the outline is the same
    // as the filled box.
    if (!outline || x2 - x1 < 2 || y2 - y1 < 2) {
        fill(x1, y1, x2 + 1, y2 + 1);
        return;
    }
    fill(x1, y1, x2 + 1, y1 + 1);
    fill(x1, y2, x2 + 1, y2 + 1);
    // The upright sides leave out the top and bottom rows, so corners are not blended twice when
    // the opacity is below 1.
    fill(x1, y1 + 1, x1 + 1, y2);
    fill(x2, y1 + 1, x2 + 1, y2);
}

// Colours run clockwise from the top left: c1, c2, c3, c4. When corners are swapped into order the
// colours go with them, so each stays at the corner the caller gave it.
void Renderer::draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2, int c3, int c4,
                                     bool outline) {
    if (x2 < x1) std::swap(x1, x2), std::swap(c1, c2), std::swap(c4, c3);
    if (y2 < y1) std::swap(y1, y2), std::swap(c1, c4), std::swap(c2, c3);
    const int a = alpha_byte(alpha_);
    if (log_ && !log_paused_) [[unlikely]] {
        DrawCall& c = log_call(DrawCall::Kind::rectangle);
        c.x = x1, c.y = y1, c.x2 = x2, c.y2 = y2;
        c.w = x2 - x1 + 1, c.h = y2 - y1 + 1;
        c.colour = c1 & 0xFFFFFF;
        c.outline = outline;
    }
    if (outline) {
        const int keep = colour_;
        const bool paused = log_paused_;
        // This call is already in the log, so the four edge rectangles below must not add entries.
        // The previous pause state and colour are restored afterwards.
        log_paused_ = true;
        // Edges take the colour of their first corner.
        colour_ = c1, draw_rectangle(x1, y1, x2, y1, false);
        // The edges are cut so that corners are not shared. On a box of 3 by 3 pixels the top
        // takes three, the right two, the bottom two and the left one: eight pixels, none twice.
        colour_ = c2, draw_rectangle(x2, y1 + 1, x2, y2, false);
        colour_ = c4, draw_rectangle(x1, y2, x2 - 1, y2, false);
        colour_ = c1, draw_rectangle(x1, y1 + 1, x1, y2 - 1, false);
        colour_ = keep;
        log_paused_ = paused;
        return;
    }
    Vertex v1{x1, y1, c1, a}, v2{x2 + 1, y1, c2, a}, v3{x2 + 1, y2 + 1, c3, a}, v4{x1, y2 + 1, c4, a};
    fill_tri(v1, v2, v3);
    fill_tri(v1, v3, v4);
}

// Builds the line as a quad of two triangles around its centre. The colour runs from c1 to c2
// along the length, while one opacity serves the whole line.
void Renderer::thick_line(double x1, double y1, double x2, double y2, double w, int c1, int c2, int a) {
    // Pixel coordinates name pixel centres.
    x1 += 0.5, y1 += 0.5, x2 += 0.5, y2 += 0.5;
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    const double hw = std::max(w, 0.0) / 2;
    // The negated test also rejects a NaN width, and an infinite or NaN end point stops here
    // before the division below.
    if (!(hw > 0) || !std::isfinite(len)) return;
    double nx = 0, ny = hw;
    // A vector at right angles to the line, half its width long. From (2,5) to (6,5) with width 1
    // it is (0, 0.5), so the quad covers y from 5 to 6 and x from 2.5 to 6.5.
    if (len > 0) nx = -dy / len * hw, ny = dx / len * hw;
    else x1 -= hw, x2 += hw; // a dot: a square of the line's width
    Vertex a1{x1 + nx, y1 + ny, c1, a}, a2{x1 - nx, y1 - ny, c1, a}, b1{x2 + nx, y2 + ny, c2, a},
        b2{x2 - nx, y2 - ny, c2, a};
    fill_tri(a1, b1, b2);
    fill_tri(a1, b2, a2);
}

void Renderer::draw_line_width(double x1, double y1, double x2, double y2, double w) {
    thick_line(x1, y1, x2, y2, w, colour_, colour_, alpha_byte(alpha_));
}

void Renderer::draw_line_width_colour(double x1, double y1, double x2, double y2, double w, int c1, int c2) {
    thick_line(x1, y1, x2, y2, w, c1 & 0xFFFFFF, c2 & 0xFFFFFF, alpha_byte(alpha_));
}

void Renderer::draw_circle(double x, double y, double r, bool outline) {
    Target t = target();
    if (!t.img) return;
    // Adding 0.5 moves to the pixel centre before scaling, and taking it off returns to pixel
    // coordinates. At scale 2, x = 10 becomes 10.5 * 2 - 0.5 = 20.5, midway between the two frame
    // columns that GUI column 10 covers.
    const double cx = (x + 0.5) * t.sx + t.tx - 0.5, cy = (y + 0.5) * t.sy + t.ty - 0.5, rr = r * t.sx;
    if (outline) outline_disc(*t.img, clip_of(*t.img), cx, cy, rr, colour_, alpha_byte(alpha_), blend_);
    else fill_disc(*t.img, clip_of(*t.img), cx, cy, rr, colour_, alpha_byte(alpha_), blend_);
}

void Renderer::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
    if (outline) {
        draw_line(x1, y1, x2, y2);
        draw_line(x2, y2, x3, y3);
        draw_line(x3, y3, x1, y1);
        return;
    }
    const int a = alpha_byte(alpha_);
    fill_tri(Vertex{x1, y1, colour_, a}, Vertex{x2, y2, colour_, a}, Vertex{x3, y3, colour_, a});
}

// Starts a new list and drops vertices of one that was not ended. Vertices added outside a begin
// and end pair are ignored.
void Renderer::draw_primitive_begin(Prim kind) {
    prim_ = kind;
    verts_.clear();
    in_prim_ = true;
}

void Renderer::draw_vertex_colour(double x, double y, int colour, double alpha) {
    if (!in_prim_) return;
    verts_.push_back(Vertex{x, y, colour & 0xFFFFFF, alpha_byte(alpha)});
}

// Draws the collected vertices according to the kind given at the start. Vertices that do not
// complete a shape are left out: a triangle list of 7 draws two triangles, and a line list of 5
// draws two lines.
void Renderer::draw_primitive_end() {
    if (!in_prim_) return;
    in_prim_ = false;
    const auto& v = verts_;
    const std::size_t n = v.size();
    switch (prim_) {
    case Prim::PointList:
        for (const Vertex& p : v) {
            const int keep = colour_;
            const double keep_a = alpha_;
            // draw_point reads the current colour and opacity, so they are borrowed for each point
            // and put back. The vertex holds opacity as 0 to 255, while alpha_ uses 0 to 1.
            colour_ = p.colour, alpha_ = p.alpha / 255.0;
            draw_point(p.x, p.y);
            colour_ = keep, alpha_ = keep_a;
        }
        break;
    case Prim::LineList:
        for (std::size_t i = 1; i < n; i += 2)
            thick_line(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, 1, v[i - 1].colour, v[i].colour, v[i - 1].alpha);
        break;
    case Prim::LineStrip:
        for (std::size_t i = 1; i < n; ++i)
            thick_line(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, 1, v[i - 1].colour, v[i].colour, v[i - 1].alpha);
        break;
    case Prim::TriangleList:
        for (std::size_t i = 2; i < n; i += 3) fill_tri(v[i - 2], v[i - 1], v[i]);
        break;
    case Prim::TriangleStrip:
        for (std::size_t i = 2; i < n; ++i) fill_tri(v[i - 2], v[i - 1], v[i]);
        break;
    case Prim::TriangleFan:
        for (std::size_t i = 2; i < n; ++i) fill_tri(v[0], v[i - 1], v[i]);
        break;
    }
    verts_.clear();
}

// Makes pairs of inner and outer points each 15 degrees, starting at the right and turning
// anticlockwise on screen because y grows downwards. A fraction of 0.5 gives k from 0 to 12, so 13
// pairs or 26 vertices. Part steps are dropped: 0.1 is 36 degrees and stops at 30. Above 1 it ends
// at the full ring, and below 0 it is empty.
std::vector<Vertex> Renderer::ring_strip(double x, double y, double r, double w, double fraction) {
    std::vector<Vertex> out;
    if (!std::isfinite(fraction)) return out;
    const double limit = fraction * 360.0;
    for (int k = 0; k <= 24 && k * 15.0 <= limit; ++k) {
        double c, s;
        exact_cos_sin(k * 15.0, c, s);
        out.push_back(Vertex{x + r * c, y - r * s});
        out.push_back(Vertex{x + (r + w) * c, y - (r + w) * s});
    }
    return out;
}

// Uses the shared vertex list, so it must not be called between another primitive's begin and end:
// that primitive would lose its vertices.
void Renderer::draw_circle_part(double x, double y, double r, double w, double fraction) {
    draw_primitive_begin(Prim::TriangleStrip);
    for (const Vertex& v : ring_strip(x, y, r, w, fraction)) draw_vertex(v.x, v.y);
    draw_primitive_end();
}

// ---------------------------------------------------------------- text

std::vector<Renderer::Line> Renderer::layout(std::string_view text, double wrap) const {
    std::vector<Line> lines;
    const BitmapFont* f = font(font_);
    auto width_of = [&](const std::u32string& s) {
        int w = 0;
        if (f)
            for (char32_t c : s) w += f->advance(c);
        return w;
    };
    const std::u32string all = utf8_decode(text);
    std::u32string cur;
    auto flush_paragraph = [&](const std::u32string& para) {
        // Without a font there are no widths to compare, so nothing is wrapped and each width is
        // 0.
        if (wrap < 0 || !f) {
            lines.push_back({para, width_of(para)});
            return;
        }
        // Greedy by words; a word wider than the limit keeps its own line.
        std::u32string line;
        std::size_t i = 0;
        // Running to i == size lets a trailing space produce a last empty word, which keeps that
        // space on the line. Leading spaces vanish, since an empty line is simply replaced by the
        // next word.
        while (i <= para.size()) {
            std::size_t j = para.find(U' ', i);
            if (j == std::u32string::npos) j = para.size();
            const std::u32string word = para.substr(i, j - i);
            std::u32string trial = line.empty() ? word : line + U' ' + word;
            // The space at a break is swallowed. With characters 8 wide and a limit of 40, "one
            // two" needs 56, so "one" is stored and "two" starts the next line.
            if (!line.empty() && width_of(trial) > wrap) {
                lines.push_back({line, width_of(line)});
                line = word;
            } else {
                line = std::move(trial);
            }
            i = j + 1;
        }
        lines.push_back({line, width_of(line)});
    };
    for (char32_t c : all) {
        if (c == U'#' || c == U'\n') {
            flush_paragraph(cur);
            cur.clear();
        } else if (c != U'\r') {
            cur.push_back(c);
        }
    }
    // The text after the last break has no break of its own to flush it.
    flush_paragraph(cur);
    return lines;
}

double Renderer::string_width_ext(std::string_view text, double sep, double w) const {
    int best = 0;
    for (const Line& l : layout(text, w)) best = std::max(best, l.width);
    return best;
}

// Uses the same line count and line height as the drawing code, so the measure matches the
// vertical space the text takes. A negative sep means the font's own line height.
double Renderer::string_height_ext(std::string_view text, double sep, double w) const {
    const BitmapFont* f = font(font_);
    if (!f) return 0;
    const double lh = sep < 0 ? f->line_height() : sep;
    return static_cast<double>(layout(text, w).size()) * lh;
}

void Renderer::draw_text_transformed(double x, double y, std::string_view text, double xs, double ys, double angle) {
    draw_text_ext_transformed(x, y, text, -1, -1, xs, ys, angle);
}

// Places lines by the current alignment, then draws each glyph in one of two ways: stamped
// directly as solid pixels when nothing has to be scaled, turned or blended, otherwise through
// draw_image.
void Renderer::draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double w, double xs,
                                         double ys, double angle) {
    const BitmapFont* f = font(font_);
    if (!f) return;
    if (log_ && !log_paused_) [[unlikely]] {
        DrawCall& c = log_call(DrawCall::Kind::text);
        c.text = std::string(text);
        c.x = x, c.y = y;
        c.xscale = xs, c.yscale = ys, c.angle = angle;
        c.w = string_width_ext(text, sep, w) * xs;
        c.h = string_height_ext(text, sep, w) * ys;
    }
    // Most texts are one line of plain ASCII: drawn from the text itself,
    // with no list of lines built.
    const bool plain = w < 0 && std::all_of(text.begin(), text.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return u < 0x80 && u != '#' && u != '\n' && u != '\r';
    });
    std::vector<Line> lines;
    int plain_width = 0;
    if (plain) {
        for (char ch : text) plain_width += f->advance(static_cast<unsigned char>(ch));
    } else {
        lines = layout(text, w);
    }
    const double lh = sep < 0 ? f->line_height() : sep;
    const double total = (plain ? 1 : lines.size()) * lh;
    // Offset of the first line from y. Halves are floored so the text stays on whole pixels: three
    // lines of height 9 make 27, and centring starts them at -13.
    const double top = valign_ == VAlign::Top ? 0 : valign_ == VAlign::Middle ? -std::floor(total / 2) : -total;
    double c, s;
    exact_cos_sin(angle, c, s);
    Paint p = paint(colour_, alpha_);
    p.binary_alpha = true; // glyphs are on or off
    const Image& atlas = f->atlas();
    // Upright, unscaled, opaque normal text: glyphs stamped straight in.
    Target t = target();
    if (!t.img) return;
    // The limit on x and y keeps the casts to int below in range. c == 1 means no rotation, and a
    // scaled overlay fails the t.sx and t.sy tests and takes the blitter.
    const bool stamp = xs == 1 && ys == 1 && c == 1 && t.sx == 1 && t.sy == 1 && p.alpha == 255 && !p.flat &&
                       p.mode == BlendMode::Normal && std::isfinite(x) && std::isfinite(y) &&
                       std::fabs(x) < 1e8 && std::fabs(y) < 1e8;
    const Pixel ink = make_pixel(colour_, 255);
    auto draw_line = [&](const auto& chars, int width, double ly) {
        double pen = halign_ == HAlign::Left ? 0 : halign_ == HAlign::Centre ? -std::floor(width / 2.0) : -width;
        for (const auto unit : chars) {
            const char32_t ch = static_cast<std::make_unsigned_t<decltype(unit)>>(unit);
            const Glyph* g = f->glyph(ch);
            // A character without a glyph is skipped and does not move the pen.
            if (!g) continue;
            if (ch != U' ' && stamp) {
                // Same pixels as the blitter: the glyph's corner lands on the pixel whose centre it covers.
                const int gx = static_cast<int>(std::ceil(x + t.tx + pen - 0.5));
                const int gy = static_cast<int>(std::ceil(y + t.ty + ly - 0.5));
                const int x0 = std::max(gx, 0), x1 = std::min(gx + f->cell_width(), t.img->w);
                const int y0 = std::max(gy, 0), y1 = std::min(gy + f->line_height(), t.img->h);
                if (const std::uint32_t* bits = f->row_bits(*g)) {
                    // Only the lit pixels of each row.
                    for (int yy = y0; yy < y1; ++yy) {
                        Pixel* out = &t.img->px[static_cast<std::size_t>(yy) * t.img->w];
                        // Visits the set bits from the lowest up, where bit n is column n of the
                        // glyph and m &= m - 1 clears the one just drawn. A row of binary 1010
                        // lights columns 1 and 3.
                        for (std::uint32_t m = bits[yy - gy]; m; m &= m - 1) {
                            const int xx = gx + std::countr_zero(m);
                            // The bits cover the whole glyph row, so columns beyond the target's
                            // edges have to be dropped here.
                            if (xx >= x0 && xx < x1) out[xx] = ink;
                        }
                    }
                } else {
                    for (int yy = y0; yy < y1; ++yy) {
                        // Shifted by gx so that the target column xx can index the atlas row
                        // directly: xx == gx reads column atlas_x, the glyph's left edge.
                        const Pixel* row = &atlas.px[static_cast<std::size_t>(yy - gy) * atlas.w + g->atlas_x - gx];
                        Pixel* out = &t.img->px[static_cast<std::size_t>(yy) * t.img->w];
                        for (int xx = x0; xx < x1; ++xx)
                            if (row[xx]) out[xx] = ink;
                    }
                }
            } else if (ch != U' ') {
                // Turns the offset (pen, ly) with the text, y growing downwards. At 90 degrees c
                // is 0 and s is 1, so a pen of 8 moves the glyph 8 up and the text climbs the
                // screen. The position stays in the caller's coordinates because draw_image maps
                // it to the target.
                Placement at{x + c * xs * pen + s * ys * ly, y - s * xs * pen + c * ys * ly, 0, 0, xs, ys, angle};
                draw_image(atlas, g->atlas_x, 0, f->cell_width(), f->line_height(), at, p);
            }
            // Spaces reach this line too: they draw nothing but still move the pen.
            pen += g->advance;
        }
    };
    if (plain) draw_line(text, plain_width, top);
    else
        for (std::size_t i = 0; i < lines.size(); ++i) draw_line(lines[i].text, lines[i].width, top + i * lh);
}

} // namespace hvx
