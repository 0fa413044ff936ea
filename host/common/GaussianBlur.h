#pragma once
// GaussianBlur: a true Gaussian blur of RGBA8 pixels (two separable passes of
// a sampled Gaussian kernel, radius 3 sigma, edges clamped), and the file
// form that the box's blurImageFile uses: decode (libpng, libjpeg), blur, and
// write PNG or JPEG by the destination's extension. No window is needed.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

class GaussianBlur {
public:
    static constexpr double kDefaultSigma = 10.0;
    // Larger images are refused rather than decoded: a wallpaper is 1920 wide.
    static constexpr int kMaxSide = 8192;

    // `pixels` holds height rows of width * 4 bytes; blurred in place.
    static void blurRgba(std::vector<uint8_t>& pixels, int width, int height, double sigma);
    // The kernel's weights in 1/65536ths, centre first then one side; they
    // sum (centre once, the side twice) to exactly 65536.
    static std::vector<int32_t> kernel(double sigma);

    // False with a reason in `error` when the source cannot be decoded or
    // the destination cannot be written. A destination ending in ".png" is
    // written as PNG, anything else as JPEG.
    static bool blurFile(const std::string& src, const std::string& dst, double sigma, std::string& error);
    // Frees what the image libraries keep for the calling thread (today:
    // nothing); a thread that called blurFile calls this before it ends.
    static void releaseThreadState();
};

}  // namespace desktop
