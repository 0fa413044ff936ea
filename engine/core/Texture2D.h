#pragma once
// Texture2D: an image in memory, RGBA 8 bits a channel, straight alpha, rows
// top to bottom. The renderer uploads it to the GPU on first use and keeps its
// handle here; a change of pixels bumps the revision so it uploads again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

// Decoded pixels, as image decoders produce them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4 bytes; may be empty for a size-only image
};

class Texture2D : public Ref {
public:
    // The largest side a texture has: no GPU takes more, and the pixels of a
    // larger square alone would pass a quarter of a gigabyte.
    static constexpr int kMaxSide = 8192;

    Texture2D() = default;
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Takes the image's pixels.
    void initWithImage(Image&& image);
    // A solid texture of one colour; each side is clamped to 0..kMaxSide.
    void initWithColor(int width, int height, Color4B color);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    std::vector<uint8_t>& editPixels() { ++revision_; return pixels_; }
    uint32_t getRevision() const { return revision_; }

    // The cache key (the resolved file path) this texture was loaded under.
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }

    // ---- for the renderer ----
    void* getBackendHandle() const { return backendHandle_; }
    uint32_t getBackendRevision() const { return backendRevision_; }
    // Stores the GPU handle and how to free it; frees the previous one.
    void setBackendHandle(void* handle, uint32_t revision, std::function<void(void*)> release);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint32_t revision_ = 1;
    std::string key_;
    void* backendHandle_ = nullptr;
    uint32_t backendRevision_ = 0;
    std::function<void(void*)> backendRelease_;
};

}  // namespace engine
