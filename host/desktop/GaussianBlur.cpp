/*
 * Blurs images with a Gaussian in integer arithmetic. blurFile decodes a file through SDL_image,
 * packs it into tight RGBA rows, has blurRgba blur them and writes the result back as PNG or JPEG.
 * blurRgba gets its weights from kernel and runs pass twice, along rows and then along columns,
 * which gives the two-dimensional blur for far less work: at radius 6, 26 pixel reads instead of
 * 169.
 */
#include "host/desktop/GaussianBlur.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace desktop {
namespace {

// 1.0 in fixed point with 16 fraction bits. A kernel's weights, with the side ones counted twice,
// sum to exactly this, so flat areas keep their value.
constexpr int kOne = 65536;

// One pass along lines of `count` pixels, `step` pixels apart, read from src
// and written to dst. `lines` lines start `lineStep` pixels apart.
void pass(const uint8_t* src, uint8_t* dst, int count, int step, int lines, int lineStep,
          const std::vector<int32_t>& k) {
    // The kernel is symmetric, so k holds the centre weight and one side only.
    const int radius = static_cast<int>(k.size()) - 1;
    for (int line = 0; line < lines; ++line) {
        const uint8_t* in = src + static_cast<size_t>(line) * lineStep * 4;
        uint8_t* out = dst + static_cast<size_t>(line) * lineStep * 4;
        for (int i = 0; i < count; ++i) {
            int32_t acc[4];
            const uint8_t* c = in + static_cast<size_t>(i) * step * 4;
            for (int ch = 0; ch < 4; ++ch) acc[ch] = k[0] * c[ch];
            for (int d = 1; d <= radius; ++d) {
                // Past either end the border pixel is repeated, so edges do not darken: at i = 0
                // and d = 2 the left neighbour is pixel 0 itself.
                const uint8_t* a = in + static_cast<size_t>(std::max(i - d, 0)) * step * 4;
                const uint8_t* b = in + static_cast<size_t>(std::min(i + d, count - 1)) * step * 4;
                for (int ch = 0; ch < 4; ++ch) acc[ch] += k[d] * (a[ch] + b[ch]);
            }
            uint8_t* o = out + static_cast<size_t>(i) * step * 4;
            // Adding half rounds to nearest. A flat 255 sums to 16711680, well inside int32_t, and
            // (16711680 + 32768) >> 16 is 255 again.
            for (int ch = 0; ch < 4; ++ch) o[ch] = static_cast<uint8_t>((acc[ch] + kOne / 2) >> 16);
        }
    }
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

std::vector<int32_t> GaussianBlur::kernel(double sigma) {
    // Written as a negation so that NaN lands here along with zero and negatives. The single
    // weight tells blurRgba to leave the pixels alone.
    if (!(sigma > 0)) return {kOne};
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3.0)));
    std::vector<double> w(radius + 1);
    double sum = 0;
    for (int d = 0; d <= radius; ++d) {
        w[d] = std::exp(-(d * d) / (2.0 * sigma * sigma));
        sum += d == 0 ? w[d] : 2 * w[d];
    }
    std::vector<int32_t> k(radius + 1);
    int32_t total = 0;
    // For sigma 0.5 the radius is 2 and the side weights round to 6976 and 17; total is 13986,
    // which leaves 51550 for the centre.
    for (int d = radius; d >= 1; --d) {
        k[d] = static_cast<int32_t>(std::lround(w[d] / sum * kOne));
        total += 2 * k[d];
    }
    k[0] = kOne - total;   // the rounding error goes to the centre
    return k;
}

void GaussianBlur::blurRgba(std::vector<uint8_t>& pixels, int width, int height, double sigma) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4) return;
    const std::vector<int32_t> k = kernel(sigma);
    if (k.size() == 1) return;
    // A pass reads neighbours of pixels it has already written, so it cannot work in place.
    std::vector<uint8_t> tmp(pixels.size());
    pass(pixels.data(), tmp.data(), width, 1, height, width, k);    // rows
    pass(tmp.data(), pixels.data(), height, width, width, 1, k);    // columns
}

// SDL keeps per-thread data, such as its error text, so this must run on the thread that did the
// blurring, before that thread ends.
void GaussianBlur::releaseThreadState() { SDL_TLSCleanup(); }

bool GaussianBlur::blurFile(const std::string& src, const std::string& dst, double sigma,
                            std::string& error) {
    Surface loaded(IMG_Load(src.c_str()));
    if (!loaded) {
        error = "cannot decode " + src + ": " + IMG_GetError();
        return false;
    }
    if (loaded->w > kMaxSide || loaded->h > kMaxSide) {
        error = src + " is larger than " + std::to_string(kMaxSide) + " pixels on a side";
        return false;
    }
    // RGBA32 means the bytes lie as R, G, B, A on either endianness, the four-byte layout pass
    // steps through.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = std::string("cannot convert ") + src + ": " + SDL_GetError();
        return false;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < h; ++y) {
        // Copied row by row because a surface's pitch may exceed w * 4; blurRgba expects rows
        // without padding.
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    blurRgba(pixels, w, h, sigma);

    // This surface borrows the memory of pixels, which must stay alive and unresized until the
    // image is saved.
    Surface out(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32));
    if (!out) {
        error = std::string("cannot make the blurred image: ") + SDL_GetError();
        return false;
    }
    // Written beside the destination and renamed, so a reader never sees half a file.
    const std::string partial = dst + ".part";
    // The format is chosen from dst, since partial ends in ".part" for both kinds.
    int rc = endsWithPng(dst) ? IMG_SavePNG(out.get(), partial.c_str())
                              : IMG_SaveJPG(out.get(), partial.c_str(), 90);
    // The rename is tried only after a successful encode, so a failed one leaves an existing dst
    // as it was.
    if (rc != 0 || std::rename(partial.c_str(), dst.c_str()) != 0) {
        error = "cannot write " + dst + ": " + IMG_GetError();
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
