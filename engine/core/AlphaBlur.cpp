/*
 * Softens a coverage image by averaging along rows, then columns, three times over. The averaging
 * step writes each line to a scratch buffer, and the caller copies it back before the next line is
 * read.
 */
#include "engine/core/AlphaBlur.h"

#include <algorithm>
#include <vector>

namespace engine {

void AlphaBlur::boxPass(const uint8_t* src, uint8_t* dst, int count, int step, int radius) {
    // Running sum over a window of 2r+1 samples; outside the image is 0.
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i) sum += src[i * step];
    for (int i = 0; i < count; ++i) {
        dst[i] = static_cast<uint8_t>((sum + window / 2) / window);
        const int add = i + radius + 1;
        const int drop = i - radius;
        // Samples leaving the window are read again here, so dst must not overlap src. With radius
        // 1, samples 0, 255, 0 give 85, 85, 85.
        if (add < count) sum += src[add * step];
        if (drop >= 0) sum -= src[drop * step];
    }
}

void AlphaBlur::blur(uint8_t* pixels, int width, int height, int stride, int radius) {
    if (!pixels || width <= 0 || height <= 0 || radius <= 0) return;
    // The cap keeps the window at 129 samples, so sums stay below 33,000.
    radius = std::min(radius, 64);
    std::vector<uint8_t> line(static_cast<size_t>(std::max(width, height)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
            boxPass(row, line.data(), width, 1, radius);
            std::copy(line.begin(), line.begin() + width, row);
        }
        for (int x = 0; x < width; ++x) {
            uint8_t* col = pixels + x;
            boxPass(col, line.data(), height, stride, radius);
            for (int y = 0; y < height; ++y)
                col[static_cast<size_t>(y) * static_cast<size_t>(stride)] = line[static_cast<size_t>(y)];
        }
    }
}

}  // namespace engine
