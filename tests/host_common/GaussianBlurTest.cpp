// The blur's kernel and its pass over RGBA pixels (the box's blurImageFile
// through the simulated box is tried in host_desktop's BlurTest).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/common/GaussianBlur.h"

using desktop::GaussianBlur;

TEST(GaussianBlurTest, KeepsBrightnessAndSpreadsAPointSymmetrically) {
    for (double sigma : {0.8, 3.0, 10.0}) {
        auto k = GaussianBlur::kernel(sigma);
        int64_t sum = k[0];
        for (size_t d = 1; d < k.size(); ++d) {
            sum += 2 * k[d];
            EXPECT_LE(k[d], k[d - 1]) << "sigma " << sigma;
        }
        EXPECT_EQ(sum, 65536) << "sigma " << sigma;
    }
    const int n = 21;
    std::vector<uint8_t> pixels(n * n * 4, 0);
    uint8_t* centre = &pixels[(10 * n + 10) * 4];
    centre[0] = centre[3] = 255;
    GaussianBlur::blurRgba(pixels, n, n, 1.0);
    auto at = [&](int x, int y) { return pixels[(y * n + x) * 4]; };
    EXPECT_LT(at(10, 10), 255);
    EXPECT_GT(at(10, 10), at(11, 10));
    EXPECT_GT(at(11, 10), at(12, 10));
    EXPECT_EQ(at(9, 10), at(11, 10));
    EXPECT_EQ(at(10, 9), at(10, 11));
    EXPECT_EQ(at(9, 10), at(10, 9));
    EXPECT_EQ(at(0, 0), 0);
}
