/*
 * Fills and frees the two copies of a texture, the CPU pixels and the GPU handle. Each init call
 * sets the size and raises the revision, which marks an earlier upload as stale. Memory given back
 * is reported to MemoryTrim, by capacity for pixels and by size for the GPU copy.
 */
#include "engine/core/Texture2D.h"

#include <algorithm>

#include "engine/core/MemoryTrim.h"

namespace engine {

namespace {

size_t gpuBytes(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }

}  // namespace

Texture2D::~Texture2D() {
    MemoryTrim::noteFreed(pixels_.capacity());
    if (backendHandle_ && backendRelease_) {
        backendRelease_(backendHandle_);
        MemoryTrim::noteFreed(gpuBytes(width_, height_));
    }
}

void Texture2D::initWithImage(Image&& image) {
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.rgba);
    ++revision_;
}

void Texture2D::initWithColor(int width, int height, Color4B color) {
    width_ = std::clamp(width, 0, kMaxSide);
    height_ = std::clamp(height, 0, kMaxSide);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    ++revision_;
}

void Texture2D::initWithSize(int width, int height) {
    width_ = std::clamp(width, 0, kMaxSide);
    height_ = std::clamp(height, 0, kMaxSide);
    // Leaves hasPixels() false, which is how the cache recognises a texture still waiting for its
    // image.
    pixels_.clear();
    ++revision_;
}

void Texture2D::dropPixels() {
    // swap, not clear: clear keeps the capacity, and the memory is the point.
    MemoryTrim::noteFreed(pixels_.capacity());
    std::vector<uint8_t>().swap(pixels_);
}

void Texture2D::setBackendHandle(void* handle, uint32_t revision, std::function<void(void*)> release) {
    // Storing the same handle again only updates its revision and release function. A different
    // handle, or null, first frees the old one through the function stored with it, so this must
    // come before the fields are overwritten.
    if (backendHandle_ && backendHandle_ != handle && backendRelease_) {
        backendRelease_(backendHandle_);
        MemoryTrim::noteFreed(gpuBytes(width_, height_));
    }
    backendHandle_ = handle;
    backendRevision_ = revision;
    backendRelease_ = std::move(release);
}

}  // namespace engine
