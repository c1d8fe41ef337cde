/*
 * Works on RGBA pixel buffers and moves them to and from PNG files. load_png fetches the bytes,
 * and decode_png checks the header and chunk layout before SDL_image sees them, then converts the
 * result to RGBA32 and copies it row by row into an Image. save_png wraps the pixels in a surface
 * and writes through a temporary name. SDL objects sit in unique_ptr types, so early returns
 * release them too.
 */
#include "engine/gfx/image.h"

#include "engine/data/files.h"
#include "engine/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace hvx {

// Negative sides become 0. The members are initialised in the order w, h, px, so the buffer size
// uses the clamped values.
Image::Image(int width, int height, Pixel fill_with)
    : w(std::max(width, 0)), h(std::max(height, 0)), px(static_cast<std::size_t>(w) * h, fill_with) {}

void fill_pixels(Pixel* out, std::size_t n, Pixel p) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) out[i + k] = p;
    // The remainder: for n = 11 the blocks write 8 pixels and this loop writes 3.
    for (; i < n; ++i) out[i] = p;
}

void copy_opaque(Pixel* __restrict out, const Pixel* __restrict from, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) out[i + k] = from[i + k] | 0xFF000000u;
    for (; i < n; ++i) out[i] = from[i] | 0xFF000000u;
}

void make_opaque(Pixel* px, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) px[i + k] |= 0xFF000000u;
    for (; i < n; ++i) px[i] |= 0xFF000000u;
}

void Image::fill(Pixel p) { fill_pixels(px.data(), px.size(), p); }

Image Image::crop(int x, int y, int width, int height) const {
    // A crop at x = -2 with width 10 keeps columns 0 to 7 of a wide enough image, so it comes out
    // 8 wide.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, w), y1 = std::min(y + height, h);
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(x1 - x0, y1 - y0);
    for (int yy = y0; yy < y1; ++yy)
        std::memcpy(&out.px[static_cast<std::size_t>(yy - y0) * out.w], &px[static_cast<std::size_t>(yy) * w + x0],
                    sizeof(Pixel) * (x1 - x0));
    return out;
}

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
struct RwClose {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwClose>;
} // namespace

namespace {
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores numbers with the high byte first: 00 00 01 00 is 256.
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The size from the header (the signature, then the IHDR chunk, which must
// come first); an empty reason when it may be decoded.
std::string png_header_problem(std::span<const std::uint8_t> b, std::uint32_t& w, std::uint32_t& h) {
    if (b.size() > kMaxPngBytes) return "is too large";
    // 33 bytes hold the signature (8) and the IHDR chunk: length 4, type 4, data 13 and CRC 4. The
    // fixed offsets read below depend on this test.
    if (b.size() < 33 || std::memcmp(b.data(), kPngSignature, 8) != 0) return "not a PNG file";
    if (be32(b.data() + 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return "no PNG header";
    w = be32(b.data() + 16);
    h = be32(b.data() + 20);
    // Both limits matter: 8192 x 8192 passes the side test but has 67,108,864 pixels, over the
    // limit of 16,777,216. The product is taken in 64 bits so that it cannot wrap.
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide ||
        std::uint64_t(w) * h > kMaxSpritePixels)
        return "has an unusable size " + std::to_string(w) + "x" + std::to_string(h);
    // The decoder reads past the end of the bytes as if more followed, and
    // would walk a chunk claiming gigabytes byte by byte: every chunk must
    // lie within the file, up to the closing one.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t length = be32(b.data() + at);
        // The loop condition ensures at + 12 fits, so the subtraction cannot go below zero.
        if (length > b.size() - at - 12) break;
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return {};
        // Steps over the length, type and CRC fields (4 bytes each) and the data.
        at += 12 + std::size_t(length);
    }
    return "is cut short or damaged";
}
} // namespace

std::optional<Image> load_png(const std::string& path) {
    const auto bytes = file_read_bytes(path, kMaxPngBytes);
    if (!bytes) {
        log_error("cannot load image " + path);
        return std::nullopt;
    }
    return decode_png(*bytes, path);
}

std::optional<Image> decode_png(std::span<const std::uint8_t> bytes, std::string_view origin) {
    const std::string where(origin);
    std::uint32_t hw = 0, hh = 0;
    if (const std::string why = png_header_problem(bytes, hw, hh); !why.empty()) {
        log_error("image " + where + " " + why);
        return std::nullopt;
    }
    // The PNG decoder alone: the format-sniffing loader would decode
    // whatever the bytes claim to be.
    RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    // This call leaves the stream open, so RwPtr closes it. raw is declared after rw and is
    // therefore released first.
    SurfacePtr raw(rw ? IMG_LoadPNG_RW(rw.get()) : nullptr);
    if (!raw) {
        log_error("cannot load image " + where + ": " + IMG_GetError());
        return std::nullopt;
    }
    // The limits were checked against the header's size, so the decoded size has to agree with it.
    if (raw->w != static_cast<int>(hw) || raw->h != static_cast<int>(hh)) {
        log_error("image " + where + " decoded to another size than its header says");
        return std::nullopt;
    }
    // RGBA32 means bytes R, G, B, A in memory, which is the layout of Pixel.
    SurfacePtr conv(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!conv) {
        log_error("cannot convert image " + where + ": " + SDL_GetError());
        return std::nullopt;
    }
    Image img(conv->w, conv->h);
    SDL_LockSurface(conv.get());
    // Copied by rows because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < img.h; ++y)
        std::memcpy(&img.at(0, y), static_cast<const std::uint8_t*>(conv->pixels) + static_cast<std::size_t>(y) * conv->pitch,
                    sizeof(Pixel) * img.w);
    SDL_UnlockSurface(conv.get());
    return img;
}

bool save_png(const Image& img, const std::string& path) {
    if (img.empty()) {
        log_error("nothing to save as " + path + ": the image is empty");
        return false;
    }
    // The surface borrows the image's pixels without copying or owning them, so img must outlive
    // it.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(img.px.data()), img.w, img.h, 32,
                                                    img.w * 4, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        log_error("cannot save " + path + ": " + SDL_GetError());
        return false;
    }
    const std::string tmp = path + ".tmp";
    if (IMG_SavePNG(s.get(), tmp.c_str()) != 0) {
        log_error("cannot write " + path + ": " + IMG_GetError());
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        log_error("cannot write " + path + ": rename failed");
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::vector<Image> cut_strip(const Image& strip, int frames) {
    std::vector<Image> out;
    if (frames < 1 || strip.empty()) return out;
    // Integer division drops leftover columns: a strip 100 wide cut in 3 gives frames of 33, and
    // column 99 is not used.
    const int fw = strip.w / frames;
    if (fw < 1) return out;
    out.reserve(frames);
    for (int i = 0; i < frames; ++i) out.push_back(strip.crop(i * fw, 0, fw, strip.h));
    return out;
}

std::uint64_t image_digest(const Image& img) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Takes the low byte first by shifting, so the machine's byte order does not matter.
            h ^= (v >> (8 * i)) & 255;
            h *= 1099511628211ULL;
        }
    };
    // The size goes in first, so a 2x8 and a 4x4 image with the same pixels feed different data to
    // the digest.
    mix(static_cast<std::uint32_t>(img.w));
    mix(static_cast<std::uint32_t>(img.h));
    for (Pixel p : img.px) mix(p);
    return h;
}

} // namespace hvx
