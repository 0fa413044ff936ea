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

// Vertical pass in place. Row y of the result needs the source rows y - r
// to y + r; those from y on are still unwritten, and the r before it are
// kept in a ring of original rows.
void columnsPassInPlace(uint8_t* pixels, int width, int height, const std::vector<int32_t>& k) {
    const int radius = static_cast<int>(k.size()) - 1;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const int ringRows = std::min(radius, height);
    std::vector<uint8_t> ring(static_cast<size_t>(ringRows) * rowBytes);
    std::vector<int32_t> acc(rowBytes);
    // The source row `row` (clamped to the image): still in place, or in the ring.
    auto source = [&](int row, int y) -> const uint8_t* {
        row = std::clamp(row, 0, height - 1);
        if (row >= y) return pixels + static_cast<size_t>(row) * rowBytes;
        return ring.data() + static_cast<size_t>(row % ringRows) * rowBytes;
    };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) acc[i] = k[0] * row[i];
        for (int d = 1; d <= radius; ++d) {
            const uint8_t* a = source(y - d, y);
            const uint8_t* b = source(y + d, y);
            const int32_t w = k[d];
            for (size_t i = 0; i < rowBytes; ++i) acc[i] += w * (a[i] + b[i]);
        }
        std::memcpy(ring.data() + static_cast<size_t>(y % ringRows) * rowBytes, row, rowBytes);
        for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>((acc[i] + kOne / 2) >> 16);
    }
}

// Horizontal pass, a row at a time: the row is copied with its edge pixel
// repeated r times on either side, so every tap reads inside the copy.
void rowsPassInPlace(uint8_t* pixels, int width, int height, const std::vector<int32_t>& k) {
    const int radius = static_cast<int>(k.size()) - 1;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t margin = static_cast<size_t>(radius) * 4;
    std::vector<uint8_t> padded(rowBytes + 2 * margin);
    std::vector<int32_t> acc(rowBytes);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        for (size_t m = 0; m < margin; m += 4) {
            std::memcpy(padded.data() + m, row, 4);
            std::memcpy(padded.data() + margin + rowBytes + m, row + rowBytes - 4, 4);
        }
        std::memcpy(padded.data() + margin, row, rowBytes);
        const uint8_t* c = padded.data() + margin;
        for (size_t i = 0; i < rowBytes; ++i) acc[i] = k[0] * c[i];
        for (int d = 1; d <= radius; ++d) {
            const uint8_t* a = c - static_cast<size_t>(d) * 4;
            const uint8_t* b = c + static_cast<size_t>(d) * 4;
            const int32_t w = k[d];
            for (size_t i = 0; i < rowBytes; ++i) acc[i] += w * (a[i] + b[i]);
        }
        for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>((acc[i] + kOne / 2) >> 16);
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
    k[0] = kOne - total;  // the rounding error goes to the centre
    return k;
}

void GaussianBlur::blurRgba(std::vector<uint8_t>& pixels, int width, int height, double sigma) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4) return;
    const std::vector<int32_t> k = kernel(sigma);
    if (k.size() == 1) return;
    // In place, with no second image: a 1080p picture needs only the ring
    // of rows the vertical pass keeps (r rows) and one padded row more.
    columnsPassInPlace(pixels.data(), width, height, k);
    rowsPassInPlace(pixels.data(), width, height, k);
}

void GaussianBlur::releaseThreadState() {}

bool GaussianBlur::blurFile(const std::string& src, const std::string& dst, double sigma, std::string& error) {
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
