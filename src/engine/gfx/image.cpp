#include "engine/gfx/image.h"

#include "engine/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace hvx {

Image::Image(int width, int height, Pixel fill_with)
    : w(std::max(width, 0)), h(std::max(height, 0)), px(static_cast<std::size_t>(w) * h, fill_with) {}

void fill_pixels(Pixel* out, std::size_t n, Pixel p) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) out[i + k] = p;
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
} // namespace

std::optional<Image> load_png(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()));
    if (!raw) {
        log_error("cannot load image " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    if (raw->w <= 0 || raw->h <= 0 || raw->w > kMaxImageSide || raw->h > kMaxImageSide) {
        log_error("image " + path + " has an unusable size " + std::to_string(raw->w) + "x" +
                  std::to_string(raw->h));
        return std::nullopt;
    }
    SurfacePtr conv(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!conv) {
        log_error("cannot convert image " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    Image img(conv->w, conv->h);
    SDL_LockSurface(conv.get());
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
            h ^= (v >> (8 * i)) & 255;
            h *= 1099511628211ULL;
        }
    };
    mix(static_cast<std::uint32_t>(img.w));
    mix(static_cast<std::uint32_t>(img.h));
    for (Pixel p : img.px) mix(p);
    return h;
}

} // namespace hvx
