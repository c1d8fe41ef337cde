#pragma once
// An RGBA8 pixel buffer: sprite frames, surfaces and the frame all use it.
#include "engine/gfx/colour.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

struct Image {
    int w = 0, h = 0;
    std::vector<Pixel> px;

    Image() = default;
    Image(int width, int height, Pixel fill = 0);
    bool empty() const { return w <= 0 || h <= 0; }
    Pixel at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
    Pixel& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    void fill(Pixel p);
    // A copy of a rectangle, clipped to the image (may come out smaller).
    Image crop(int x, int y, int width, int height) const;
};

// Pixel runs written in blocks of eight, so that the compiler turns them
// into vector stores without a cost model of its own (a frame is redrawn
// whole every frame).
void fill_pixels(Pixel* out, std::size_t n, Pixel p);
// out = from with alpha forced to 255 (the buffers must not overlap).
void copy_opaque(Pixel* out, const Pixel* from, std::size_t n);
// Alpha forced to 255 in place.
void make_opaque(Pixel* px, std::size_t n);

// Largest PNG side we accept; packs come from outside.
constexpr int kMaxImageSide = 8192;
// Most pixels one sprite may have over all its frames (64 MB of RGBA): a
// strip's width x height, a manifest entry's frames x width x height.
constexpr std::uint64_t kMaxSpritePixels = std::uint64_t(1) << 24;
// A PNG file larger than this is refused unread.
constexpr std::size_t kMaxPngBytes = std::size_t(64) << 20;

// Reads a PNG (SDL2_image, no display needed). Logs and returns nothing on
// a missing, broken or oversized file.
std::optional<Image> load_png(const std::string& path);
// The same from the file's bytes (origin names them in messages). Only PNG
// is decoded: the signature and the size in the header are checked before
// any decoding, so a file that claims more pixels than a sprite may have
// costs nothing.
std::optional<Image> decode_png(std::span<const std::uint8_t> bytes, std::string_view origin);
// Writes through a temporary file and a rename, so a failed write never
// replaces a good file.
bool save_png(const Image& img, const std::string& path);

// Cuts a horizontal strip into frames of width strip.w / frames.
std::vector<Image> cut_strip(const Image& strip, int frames);

// A 64-bit digest of size and pixels, for tests and stable screenshots.
std::uint64_t image_digest(const Image& img);

} // namespace hvx
