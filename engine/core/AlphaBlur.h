#pragma once
// AlphaBlur: blurs an 8-bit coverage image in place (text shadows). Three
// passes of a box blur each way come close to a Gaussian of that radius.

#include <cstdint>

namespace engine {

class AlphaBlur {
public:
    // `pixels` is `height` rows of `stride` bytes, `width` of them used.
    static void blur(uint8_t* pixels, int width, int height, int stride, int radius);

private:
    // Reads `count` samples `step` bytes apart; writes them to dst side by side.
    static void boxPass(const uint8_t* src, uint8_t* dst, int count, int step, int radius);
};

}  // namespace engine
