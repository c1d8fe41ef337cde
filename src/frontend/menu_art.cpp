/*
 * Keeps the table of captions for the menu sprites, looks a caption up by sprite and frame, and
 * draws the captions into placeholder art. Baking renders each frame with its text to a temporary
 * surface, reads the image back and replaces the sprite's frames in one go. Only sprites whose
 * pixels still equal the placeholder are touched, so baking can be repeated without writing text
 * over text.
 */
#include "frontend/menu_art.h"

#include "engine/gfx/font_table.h"
#include "engine/gfx/placeholder.h"
#include "engine/gfx/renderer.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace hvx {

namespace {

// The position of a caption is the frame it belongs to. Both members are views, so they must point
// at data that outlives the set, as the constant arrays below do.
struct CaptionSet {
    std::string_view sprite;
    std::span<const std::string_view> captions;
};

// The order must match MainMenuChoice, because a main menu button uses its choice as its frame.
constexpr std::string_view kMenu[] = {"PLAY", "CO-OP", "SETTINGS", "STATS", "QUIT", "ACHIEVS"};
constexpr std::string_view kModes[] = {"NORMAL", "DAILY", "WEEKLY", "HARD"};
// Indexed by frame, so STEROIDS is 7; three sprites share this list, and a reordering changes them
// all.
constexpr std::string_view kNames[] = {"RANDOM", "FISH",     "CRYSTALL", "EYES",    "MELTING", "PLANT",
                                       "Z.U.",   "STEROIDS", "ROBOT",    "CHICKEN", "REBEL",   "HORROR",
                                       "ROGUE",  "VIZ OZI",  "SKELETON", "FROG",    "CUZ"};
// One caption per button kind: the confirmation screens show kinds 4 to 6.
constexpr std::string_view kPause[] = {"MENU", "RETRY", "SETTINGS", "CONTINUE", "BACK", "TO MENU", "RESTART"};
constexpr std::string_view kOptions[] = {"AUDIO", "VIDEO", "GAME", "CONTROLS"};
constexpr std::string_view kCoop[] = {"HOST", "JOIN"};
constexpr std::string_view kResults[] = {"RESULTS"};
constexpr std::string_view kGo[] = {"GO", "GO", "GO", "GO"};
constexpr std::string_view kBack[] = {"<"};
constexpr std::string_view kPaused[] = {"PAUSED"};

constexpr CaptionSet kCaptions[] = {
    {"sprMenuButton", kMenu},       {"sprPlayButtons", kModes},      {"sprBigNames", kNames},
    {"sprBigNameCentered", kNames}, {"sprBigNameCenteredB", kNames}, {"sprPauseButtons", kPause},
    {"sprOptionButtons", kOptions}, {"sprCoopButton", kCoop},        {"sprGameOverResults", kResults},
    {"sprGoButton", kGo},           {"sprBackButton", kBack},        {"sprTextPaused", kPaused},
};

// Compares frame count, sizes and pixels exactly; one changed pixel is enough to count as
// different art.
bool same_pixels(const std::vector<Image>& a, const std::vector<Image>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].w != b[i].w || a[i].h != b[i].h || a[i].px != b[i].px) return false;
    return true;
}

// The frame with its caption centred on it in the standard font, shadowed.
Image captioned(Renderer& r, int spr, int frame, const SpriteInfo& info, std::string_view caption) {
    // The surface is exactly one frame in size. Drawing at the sprite's origin puts the frame's
    // top-left corner at 0, 0.
    const int surf = r.surface_create(info.width, info.height);
    r.surface_set_target(surf);
    r.draw_clear_alpha(0, 0);
    r.draw_sprite(spr, frame, info.xorigin, info.yorigin);
    r.draw_set_font(kStandardFont);
    r.draw_set_halign(HAlign::Centre);
    r.draw_set_valign(VAlign::Middle);
    // Rounded down to whole pixels: a width of 25 gives 12. The black copy goes first, one pixel
    // down and right, so the white text covers it.
    const double cx = std::floor(info.width / 2.0), cy = std::floor(info.height / 2.0);
    r.draw_set_colour(c_black);
    r.draw_text(cx + 1, cy + 1, caption);
    r.draw_set_colour(c_white);
    r.draw_text(cx, cy, caption);
    r.surface_reset_target();
    // The image is copied out before the surface is freed, since the pointer belongs to the
    // surface.
    Image out = *r.surface_image(surf);
    r.surface_free(surf);
    return out;
}

} // namespace

std::string scrMenuButtonName(const World& world, double sprite, double frame) {
    // A fractional frame is refused here, so the later cast to an index drops nothing.
    if (!world.sprites || sprite < 0 || frame < 0 || frame != std::floor(frame)) return "";
    const SpriteInfo* info = world.sprites->get(static_cast<int>(sprite));
    if (!info) return "";
    for (const CaptionSet& set : kCaptions) {
        // The bound is the caption count: sprPlayButtons gives HARD at frame 3 and an empty string
        // at frame 4.
        if (set.sprite != info->name || frame >= static_cast<double>(set.captions.size())) continue;
        return std::string(set.captions[static_cast<std::size_t>(frame)]);
    }
    return "";
}

void bake_menu_captions(World& world) {
    Renderer* r = world.renderer;
    if (!r || !world.sprites) return;
    // The drawing state belongs to whoever draws next: put it back.
    const int colour = r->draw_get_colour(), font = r->draw_get_font();
    const double alpha = r->draw_get_alpha();
    const BlendMode blend = r->draw_get_blend_mode();
    const HAlign h = r->draw_get_halign();
    const VAlign v = r->draw_get_valign();
    // Full alpha and normal blending keep the caller's settings out of the baked pixels.
    r->draw_set_alpha(1);
    r->draw_set_blend_mode(BlendMode::Normal);
    for (const CaptionSet& set : kCaptions) {
        const int spr = world.sprites->find(set.sprite);
        const SpriteInfo* info = world.sprites->get(spr);
        const SpritePixels* now = r->pixels(spr);
        // Replaced art and frames baked by an earlier call both differ from the placeholder and
        // are skipped.
        if (!info || !now || !same_pixels(now->frames, r->placeholder_frames(spr))) continue;
        std::vector<Image> frames = now->frames;
        std::size_t i = 0;
        for (std::string_view caption : set.captions) {
            // Captions beyond the last frame are dropped, and frames beyond the last caption stay
            // as they were.
            if (i >= frames.size()) break;
            frames[i] = captioned(*r, spr, static_cast<int>(i), *info, caption);
            ++i;
        }
        r->sprite_set_frames(spr, std::move(frames), now->xorigin, now->yorigin);
    }
    r->draw_set_colour(colour);
    r->draw_set_font(font);
    r->draw_set_alpha(alpha);
    r->draw_set_blend_mode(blend);
    r->draw_set_halign(h);
    r->draw_set_valign(v);
}

} // namespace hvx
