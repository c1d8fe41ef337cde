#pragma once
// Colours as the game stores them: 24-bit numbers with red in the low byte
// and blue in the top byte (r | g << 8 | b << 16). Pixels add alpha above
// that, so a colour is also the low three bytes of a pixel.
#include <cstdint>

namespace hvx {

constexpr int c_black = 0x000000, c_white = 0xFFFFFF, c_red = 0x0000FF, c_lime = 0x00FF00, c_blue = 0xFF0000,
              c_yellow = 0x00FFFF, c_aqua = 0xFFFF00, c_fuchsia = 0xFF00FF, c_gray = 0x808080, c_grey = c_gray,
              c_dkgray = 0x404040, c_ltgray = 0xC0C0C0, c_silver = 0xC0C0C0, c_maroon = 0x000080,
              c_green = 0x008000, c_navy = 0x800000, c_olive = 0x008080, c_purple = 0x800080, c_teal = 0x808000,
              c_orange = 0x40A0FF;

constexpr int make_colour_rgb(int r, int g, int b) { return (r & 255) | (g & 255) << 8 | (b & 255) << 16; }
constexpr int colour_get_red(int c) { return c & 255; }
constexpr int colour_get_green(int c) { return (c >> 8) & 255; }
constexpr int colour_get_blue(int c) { return (c >> 16) & 255; }

// A colour value the game keeps in a double; anything out of range wraps
// into 24 bits the way the integer conversion does.
int colour_from(double v);

// Each channel a + (b - a) * amount, rounded half to even; amount is
// clamped to [0, 1].
int merge_colour(int a, int b, double amount = 0.5);

// Hue, saturation and value all on 0-255 scales (hue 255 is a full turn,
// the same as 0).
int make_colour_hsv(double h, double s, double v);
double colour_get_hue(int c);
double colour_get_saturation(int c);
double colour_get_value(int c);

// Pixels: r | g << 8 | b << 16 | a << 24 (bytes R, G, B, A in memory).
using Pixel = std::uint32_t;
constexpr Pixel make_pixel(int colour, int alpha) {
    return static_cast<Pixel>(colour & 0xFFFFFF) | static_cast<Pixel>(alpha & 255) << 24;
}
constexpr int pixel_r(Pixel p) { return p & 255; }
constexpr int pixel_g(Pixel p) { return (p >> 8) & 255; }
constexpr int pixel_b(Pixel p) { return (p >> 16) & 255; }
constexpr int pixel_a(Pixel p) { return p >> 24; }
constexpr int pixel_colour(Pixel p) { return static_cast<int>(p & 0xFFFFFF); }

// An opacity in [0, 1] as a byte, rounded half to even.
int alpha_byte(double alpha);

} // namespace hvx
