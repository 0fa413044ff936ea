#include "host/common/GaussianBlur.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/FileUtils.h"
#include "host/common/PictureFile.h"

namespace desktop {
namespace {

constexpr int kOne = 65536;

// dst (height x width) = src (width x height) with rows and columns swapped.
void transpose(const uint8_t* src, uint8_t* dst, int width, int height) {
    constexpr int kTile = 32;   // keeps both sides of a tile in cache
    for (int y0 = 0; y0 < height; y0 += kTile) {
        for (int x0 = 0; x0 < width; x0 += kTile) {
            for (int y = y0; y < std::min(y0 + kTile, height); ++y) {
                for (int x = x0; x < std::min(x0 + kTile, width); ++x) {
                    std::memcpy(dst + (static_cast<size_t>(x) * height + y) * 4,
                                src + (static_cast<size_t>(y) * width + x) * 4, 4);
                }
            }
        }
    }
}

// Vertical pass, a whole row at a time so that memory is read in order.
void columnsPass(const uint8_t* src, uint8_t* dst, int width, int height, const std::vector<int32_t>& k) {
    const int radius = static_cast<int>(k.size()) - 1;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<int32_t> acc(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* c = src + static_cast<size_t>(y) * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) acc[i] = k[0] * c[i];
        for (int d = 1; d <= radius; ++d) {
            const uint8_t* a = src + static_cast<size_t>(std::max(y - d, 0)) * rowBytes;
            const uint8_t* b = src + static_cast<size_t>(std::min(y + d, height - 1)) * rowBytes;
            const int32_t w = k[d];
            for (size_t i = 0; i < rowBytes; ++i) acc[i] += w * (a[i] + b[i]);
        }
        uint8_t* out = dst + static_cast<size_t>(y) * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>((acc[i] + kOne / 2) >> 16);
    }
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

}  // namespace

std::vector<int32_t> GaussianBlur::kernel(double sigma) {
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
    // Both passes run down columns, where whole rows are read in order; the
    // horizontal one on the transposed image.
    // One scratch image: once a pass has read `pixels`, it holds the next
    // pass's input (a 1080p picture would otherwise need two more 8 MB).
    std::vector<uint8_t> scratch(pixels.size());
    columnsPass(pixels.data(), scratch.data(), width, height, k);
    transpose(scratch.data(), pixels.data(), width, height);
    columnsPass(pixels.data(), scratch.data(), height, width, k);
    transpose(scratch.data(), pixels.data(), height, width);
}

void GaussianBlur::releaseThreadState() {}

bool GaussianBlur::blurFile(const std::string& src, const std::string& dst, double sigma,
                            std::string& error) {
    // The picture's size is checked from its header before it is decoded.
    engine::Image image;
    if (!PictureFile::decode(src, image, error)) return false;
    if (image.width > kMaxSide || image.height > kMaxSide) {
        error = src + " is larger than " + std::to_string(kMaxSide) + " pixels on a side";
        return false;
    }
    const int w = image.width, h = image.height;
    std::vector<uint8_t>& pixels = image.rgba;
    blurRgba(pixels, w, h, sigma);

    // Written beside the destination (the file a link names, never the
    // link) and renamed once complete, so a reader never sees half a file.
    return PictureFile::save(image, dst, endsWithPng(dst) ? PictureFile::Format::Png : PictureFile::Format::Jpeg, 90,
                             error);
}

}  // namespace desktop
