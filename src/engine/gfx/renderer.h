#pragma once
// The software renderer: sprites, surfaces, primitives and text into RGBA8
// images, with the runtime's drawing state (colour, opacity, blend mode,
// fog, font, alignment) persisting between calls.
//
// Frame model. The view surface is the application surface (view_w x
// view_h). The world pass draws into it in room coordinates (the camera is
// subtracted). When the overlay passes begin, the view is composited,
// letterboxed and unsmoothed, into the frame: an image of the overlay size
// (gui_w x gui_h) that the overlay then draws on in overlay coordinates, so
// the overlay reaches the letterbox bands. If the overlay size changes
// within the passes and the new size is larger on both sides, the frame is
// enlarged (nearest neighbour) to it, so nothing drawn so far is lost and
// finer overlay drawing (the console at twice the size) stays crisp;
// otherwise the frame keeps its size and overlay coordinates are scaled
// onto it. The frame is what the window shows and the screenshot saves.
//
// Coordinates: sprites, surfaces, text and triangles are placed in
// continuous coordinates (pixel (px, py) covers [px, px+1) and is sampled
// at its centre). Rectangles, lines, points and circles take pixel
// coordinates: draw_rectangle(0, 0, 3, 3) fills the 4 x 4 pixels 0..3.
#include "engine/gfx/blend.h"
#include "engine/gfx/draw_log.h"
#include "engine/gfx/font.h"
#include "engine/gfx/placeholder.h"
#include "engine/gfx/image.h"
#include "engine/gfx/raster.h"
#include "engine/sprites.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hvx {

class World;
enum class DrawStage;

enum class Prim { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

struct SpritePixels {
    std::vector<Image> frames;
    std::vector<char> binary; // per frame: alpha only 0 or 255
    std::vector<Clip> opaque; // per frame: the box of its texels that are not clear (empty when none is)
    int w = 0, h = 0;
    double xorigin = 0, yorigin = 0;
    bool due = false; // a placeholder not made yet: made when first asked for
    bool placeholder = false; // made by the placeholder generator
};

class Renderer {
public:
    // Gives every entry of the table placeholder pixels and loads
    // the fonts from assets_dir/fonts (a missing font is reported; its text
    // then draws nothing).
    Renderer(const SpriteTable& sprites, const std::string& assets_dir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The words placeholder art holds (names on cards, icons, portraits);
    // placeholders made before are made again on their next use.
    void set_placeholder_words(std::function<std::string(std::string_view sprite, int frame)> words);
    // What the placeholder generator makes for a sprite now.
    std::vector<Image> placeholder_frames(int spr) const;

    // Plugs into the world's draw passes (world.renderer, world.draw_hook).
    void attach(World& world);
    void detach();
    // The draw passes, for callers without a world (benchmarks, tools).
    void begin_world(double view_x, double view_y, int view_w, int view_h);
    void begin_overlay(int gui_w, int gui_h);
    void end_frame();
    const Image& frame() const { return frame_; }
    const Image& view_image() const;
    bool save_frame(const std::string& path) const { return save_png(frame_, path); }
    void set_background_colour(int c) { background_ = c; }

    // ---- Drawing state.
    void draw_set_colour(int c) { colour_ = c & 0xFFFFFF; }
    int draw_get_colour() const { return colour_; }
    void draw_set_alpha(double a) { alpha_ = a; }
    double draw_get_alpha() const { return alpha_; }
    void draw_set_blend_mode(BlendMode m) { blend_ = m; }
    BlendMode draw_get_blend_mode() const { return blend_; }
    // Fog: every sprite, surface and glyph drawn as a silhouette in one colour.
    void draw_set_fog(bool on, int colour) { fog_ = on, fog_colour_ = colour & 0xFFFFFF; }
    bool draw_get_fog() const { return fog_; }
    void draw_set_halign(HAlign h) { halign_ = h; }
    void draw_set_valign(VAlign v) { valign_ = v; }
    HAlign draw_get_halign() const { return halign_; }
    VAlign draw_get_valign() const { return valign_; }
    // By number (font_table.h); an unknown number is ignored.
    void draw_set_font(int font);
    int draw_get_font() const { return font_; }

    // ---- Targets and surfaces. Surface ids are never reused.
    int surface_create(int w, int h);
    // A surface of the view's current size (the darkness mask, the shadows).
    int surface_create_view() { return surface_create(view_.w, view_.h); }
    bool surface_exists(int id) const;
    void surface_free(int id);
    int surface_get_width(int id) const;
    int surface_get_height(int id) const;
    const Image* surface_image(int id) const;
    Image* surface_image(int id);
    bool surface_set_target(int id);
    bool surface_reset_target();
    bool surface_save(int id, const std::string& path) const;
    // A display reset: every surface is gone and must be made again.
    void lose_surfaces();
    int surface_count() const;
    void draw_clear(int colour) { draw_clear_alpha(colour, 1.0); }
    void draw_clear_alpha(int colour, double alpha);
    void draw_surface(int id, double x, double y) { draw_surface_ext(id, x, y, 1, 1, 0, c_white, 1); }
    void draw_surface_ext(int id, double x, double y, double xs, double ys, double angle, int colour, double alpha);
    void draw_surface_stretched(int id, double x, double y, double w, double h);
    void draw_surface_part(int id, int left, int top, int w, int h, double x, double y);

    // ---- Sprites (by number; -1 or a missing sprite draws nothing).
    void draw_sprite(int spr, double sub, double x, double y);
    void draw_sprite_ext(int spr, double sub, double x, double y, double xs, double ys, double angle, int colour,
                         double alpha);
    // The same sprite and placement drawn twice, the second paint over the
    // first (a ring drawn white, then shaded): the pixels and the draw log of
    // two draw_sprite_ext calls, for the cost of about one.
    void draw_sprite_ext_twice(int spr, double sub, double x, double y, double xs, double ys, double angle,
                               int colour, double alpha, int colour2, double alpha2);
    void draw_sprite_part(int spr, double sub, int left, int top, int w, int h, double x, double y);
    void draw_sprite_part_ext(int spr, double sub, int left, int top, int w, int h, double x, double y, double xs,
                              double ys, int colour, double alpha);
    void draw_sprite_stretched(int spr, double sub, double x, double y, double w, double h);
    void draw_sprite_stretched_ext(int spr, double sub, double x, double y, double w, double h, int colour,
                                   double alpha);
    // The frame's corners at four points, top-left, top-right, bottom-right,
    // bottom-left (two textured triangles).
    void draw_sprite_pos(int spr, double sub, double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4, double alpha);

    // ---- Primitives in the current colour and opacity.
    void draw_point(double x, double y);
    void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
    void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2, int c3, int c4,
                               bool outline);
    void draw_line(double x1, double y1, double x2, double y2) { draw_line_width(x1, y1, x2, y2, 1); }
    void draw_line_width(double x1, double y1, double x2, double y2, double w);
    void draw_line_width_colour(double x1, double y1, double x2, double y2, double w, int c1, int c2);
    void draw_circle(double x, double y, double r, bool outline);
    void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);
    // Primitive building with per-vertex colour and opacity.
    void draw_primitive_begin(Prim kind);
    void draw_vertex(double x, double y) { draw_vertex_colour(x, y, colour_, alpha_); }
    void draw_vertex_colour(double x, double y, int colour, double alpha);
    void draw_primitive_end();
    // Rings from radius r to r + w as one strip of quads, corners every 15
    // degrees from 0 counter-clockwise while the angle is at most
    // fraction x 360 (a full ring has 50 vertices).
    void draw_circle_width(double x, double y, double r, double w) { draw_circle_part(x, y, r, w, 1); }
    void draw_circle_part(double x, double y, double r, double w, double fraction);
    static std::vector<Vertex> ring_strip(double x, double y, double r, double w, double fraction);

    // ---- Text in the current font, colour, opacity and alignment. "#" and
    // "\n" break lines.
    void draw_text(double x, double y, std::string_view text) { draw_text_transformed(x, y, text, 1, 1, 0); }
    void draw_text_transformed(double x, double y, std::string_view text, double xs, double ys, double angle);
    // Wrapped at width w (words move to the next line; w < 0 does not wrap),
    // lines sep apart (sep < 0: the font's line height).
    void draw_text_ext(double x, double y, std::string_view text, double sep, double w) {
        draw_text_ext_transformed(x, y, text, sep, w, 1, 1, 0);
    }
    void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double w, double xs,
                                   double ys, double angle);
    double string_width(std::string_view text) const { return string_width_ext(text, -1, -1); }
    double string_height(std::string_view text) const { return string_height_ext(text, -1, -1); }
    double string_width_ext(std::string_view text, double sep, double w) const;
    double string_height_ext(std::string_view text, double sep, double w) const;
    const BitmapFont* font(int number) const;

    // ---- Sprite store and queries.
    bool sprite_exists(int spr) const { return pixels(spr) != nullptr; }
    // -1 means "no such sprite".
    int sprite_find(std::string_view name) const;
    // Missing sprites answer "" and 0.
    std::string sprite_get_name(int spr) const { return info_or_none(spr).name; }
    int sprite_get_number(int spr) const { return static_cast<int>(pixels_or_none(spr).frames.size()); }
    int sprite_get_width(int spr) const { return pixels_or_none(spr).w; }
    int sprite_get_height(int spr) const { return pixels_or_none(spr).h; }
    double sprite_get_xoffset(int spr) const { return pixels_or_none(spr).xorigin; }
    double sprite_get_yoffset(int spr) const { return pixels_or_none(spr).yorigin; }
    int sprite_get_bbox_left(int spr) const { return info_or_none(spr).bbox_left; }
    int sprite_get_bbox_top(int spr) const { return info_or_none(spr).bbox_top; }
    int sprite_get_bbox_right(int spr) const { return info_or_none(spr).bbox_right; }
    int sprite_get_bbox_bottom(int spr) const { return info_or_none(spr).bbox_bottom; }
    const SpritePixels* pixels(int spr) const;
    // The frame a fractional index selects: truncated, wrapped into range.
    const Image* sprite_frame(int spr, double sub) const;

    // A new sprite from a part of a surface (-1: the view surface); returns
    // its number, or -1. Such sprites have no name and a full-frame box.
    int sprite_create_from_surface(int surface, int x, int y, int w, int h, double xorig, double yorig);
    // The frame drawn so far in the current target, whole.
    int sprite_create_from_frame(double xorig = 0, double yorig = 0);
    // Only sprites made at run time can be deleted; returns false otherwise.
    bool sprite_delete(int spr);
    // A PNG strip cut into frames: a new sprite (-1 on failure).
    int sprite_add(const std::string& path, int frames, double xorig, double yorig);
    // New pixels for a sprite under the same number; nothing changes when
    // the file cannot be loaded.
    bool sprite_replace(int spr, const std::string& path, int frames, double xorig, double yorig);
    bool sprite_set_frames(int spr, std::vector<Image> frames, double xorig, double yorig);

    // Statistics.
    std::size_t pixel_bytes() const;

    // Every later sprite, text and rectangle call is appended to `log`
    // (nullptr, the default, keeps no record). The log must outlive its use.
    void set_draw_log(DrawLog* log) { log_ = log; }
    DrawLog* draw_log() const { return log_; }

private:
    struct Target {
        Image* img;
        int surface; // -1 view, -2 frame, else a surface id
        // target pixel = coordinate * s + t
        double sx, sy, tx, ty;
    };
    Target target();
    // The view cleared to the background, unless it is clear already.
    void clear_view();
    Clip clip_of(const Image& img) const { return {0, 0, img.w, img.h}; }
    Paint paint(int colour, double alpha) const;
    void draw_image(const Image& src, int sx, int sy, int sw, int sh, Placement at, const Paint& p,
                    const Paint* then = nullptr);
    void draw_sprite_general(int spr, double sub, int left, int top, int w, int h, Placement at, int colour,
                             double alpha, const double* then = nullptr);
    void fill_tri(Vertex a, Vertex b, Vertex c, const Image* tex = nullptr, int sx = 0, int sy = 0, int sw = 0,
                  int sh = 0, bool tex_flat = false);
    void thick_line(double x1, double y1, double x2, double y2, double w, int c1, int c2, int a);
    void sync_overlay_size();
    int new_sprite_number();
    int add_dynamic(std::vector<Image> frames, double xorig, double yorig);
    const SpriteInfo* info(int spr) const;
    const SpritePixels& pixels_or_none(int spr) const;
    const SpriteInfo& info_or_none(int spr) const;
    struct Line {
        std::u32string text;
        int width;
    };
    std::vector<Line> layout(std::string_view text, double w) const;

    // Appends a call with the pass, colour state and alignment filled in.
    DrawCall& log_call(DrawCall::Kind kind);
    void log_sprite(int spr, double sub, int left, int top, int w, int h, double x, double y, double xs, double ys,
                    double angle, int colour, double alpha);
    DrawLog* log_ = nullptr;
    bool log_paused_ = false; // a logged call made of other calls logs once

    const SpriteTable& table_;
    World* world_ = nullptr;
    // By sprite number. Placeholders are made on first use (a run shows a
    // small part of the manifest), so lookups may fill them in.
    mutable std::vector<SpritePixels> store_;
    std::unordered_map<int, SpriteInfo> dynamic_;
    int next_dynamic_ = 0;
    std::vector<BitmapFont> fonts_;
    PlaceholderWords words_;

    std::vector<std::unique_ptr<Image>> surfaces_; // by id; freed ones are null
    Image view_, frame_;
    std::vector<Target> stack_;
    bool in_overlay_ = false;
    double view_x_ = 0, view_y_ = 0;
    double gui_w_ = 0, gui_h_ = 0;     // the overlay size the frame mapping follows
    double gui_sx_ = 1, gui_sy_ = 1;   // overlay coordinates -> frame pixels
    int background_ = c_black;
    // The view holds nothing but a clear in clean_pixel_ since its last
    // clear: a frame that drew nothing into it skips the clear and the copy.
    bool view_clean_ = false;
    Pixel clean_pixel_ = 0;

    int colour_ = c_white;
    double alpha_ = 1;
    BlendMode blend_ = BlendMode::Normal;
    bool fog_ = false;
    int fog_colour_ = c_black;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    int font_ = 2;

    Prim prim_ = Prim::TriangleList;
    std::vector<Vertex> verts_;
    bool in_prim_ = false;
};

} // namespace hvx
