/*
 * Scales a picture to cover a frame by working out, for each axis, which source pixels feed each
 * output pixel and with what weight. The centred crop is part of those tables, so no separate
 * cropping step follows. A first pass resamples the needed rows to the output width, and a second
 * blends those rows into the output height.
 */
#include "host/common/CoverScaler.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace desktop {
namespace {

// For each output pixel of one axis: the source pixels it is made of, with
// weights that sum to 1.
using Taps = std::vector<std::vector<std::pair<int, float>>>;

// `span` source pixels starting at `offset` become `outSize` pixels.
Taps axisTaps(int sourceSize, double offset, double span, int outSize) {
    const double step = span / outSize;  // source pixels per output pixel
    // Indexes past either edge repeat the edge pixel, which the bilinear case needs at the borders
    // and rounding may need in the other.
    auto clamp = [sourceSize](int i) { return std::clamp(i, 0, sourceSize - 1); };
    Taps taps(outSize);
    for (int o = 0; o < outSize; ++o) {
        auto& t = taps[o];
        if (step >= 1.0) {
            const double a = offset + o * step, b = a + step;
            double total = 0;
            for (int i = static_cast<int>(std::floor(a)); i < static_cast<int>(std::ceil(b)); ++i) {
                // The weight is the length of source pixel i that lies within a to b. With step
                // 2.5 and offset 0 the first output pixel gets 1, 1 and 0.5, which become 0.4, 0.4
                // and 0.2 after the division by total.
                const double w = std::min(b, i + 1.0) - std::max(a, double(i));
                if (w <= 0) continue;
                t.emplace_back(clamp(i), static_cast<float>(w));
                total += w;
            }
            for (auto& [i, w] : t) w = static_cast<float>(w / total);
        } else {
            // Pixel centres lie at half positions, hence both halves. With step 0.5 and offset 0,
            // output 1 has centre 0.25 and takes 0.75 of pixel 0 and 0.25 of pixel 1; output 0 has
            // centre -0.25, and both its taps clamp to pixel 0.
            const double centre = offset + (o + 0.5) * step - 0.5;
            const int i0 = static_cast<int>(std::floor(centre));
            const float f = static_cast<float>(centre - i0);
            t.emplace_back(clamp(i0), 1.0f - f);
            t.emplace_back(clamp(i0 + 1), f);
        }
    }
    return taps;
}

// Adding a half before the cut rounds to the nearest value: 127.6 becomes 128. The clamp keeps the
// cast within a byte.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

}  // namespace

engine::Image CoverScaler::cover(const engine::Image& source, int width, int height) {
    engine::Image out;
    const int sw = source.width, sh = source.height;
    // The buffer has to hold four bytes for each pixel, since the passes below index it without
    // further checks; size_t keeps the product from overflowing int.
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0 || source.rgba.size() < size_t(sw) * sh * 4) return out;
    if (sw == width && sh == height) return source;  // already the frame's size
    // The larger ratio makes both sides reach the frame. For 400 x 200 into 100 x 100 it is 0.5,
    // so the span is 200 x 200 source pixels, starting at x = 100 and y = 0.
    const double scale = std::max(double(width) / sw, double(height) / sh);
    const double spanX = width / scale, spanY = height / scale;
    const Taps xTaps = axisTaps(sw, (sw - spanX) / 2, spanX, width);
    const Taps yTaps = axisTaps(sh, (sh - spanY) / 2, spanY, height);

    // Rows first, only those the columns pass reads.
    int firstRow = sh, lastRow = -1;
    for (const auto& t : yTaps) {
        for (const auto& [i, w] : t) {
            firstRow = std::min(firstRow, i);
            lastRow = std::max(lastRow, i);
        }
    }
    const int rows = lastRow - firstRow + 1;
    // Holds source rows firstRow to lastRow only, already at the output width; the second pass
    // subtracts firstRow to find a row in it.
    std::vector<uint8_t> wide(size_t(rows) * width * 4);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* in = source.rgba.data() + size_t(firstRow + y) * sw * 4;
        uint8_t* row = wide.data() + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const auto& [i, w] : xTaps[x]) {
                for (int c = 0; c < 4; ++c) acc[c] += w * in[size_t(i) * 4 + c];
            }
            for (int c = 0; c < 4; ++c) row[size_t(x) * 4 + c] = toByte(acc[c]);
        }
    }

    out.width = width;
    out.height = height;
    out.rgba.resize(size_t(width) * height * 4);
    const size_t rowBytes = size_t(width) * 4;
    // One accumulator serves a whole output row, so the source rows are read from start to end
    // instead of column by column.
    std::vector<float> acc(rowBytes);
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (const auto& [i, w] : yTaps[y]) {
            const uint8_t* in = wide.data() + size_t(i - firstRow) * rowBytes;
            for (size_t k = 0; k < rowBytes; ++k) acc[k] += w * in[k];
        }
        uint8_t* row = out.rgba.data() + size_t(y) * rowBytes;
        for (size_t k = 0; k < rowBytes; ++k) row[k] = toByte(acc[k]);
    }
    return out;
}

}  // namespace desktop
