#pragma once
// Texture2D: an image in memory, RGBA 8 bits a channel, straight alpha, rows
// top to bottom. The renderer uploads it to the GPU on first use and keeps its
// handle here; a change of pixels bumps the revision so it uploads again.
//
// The CPU copy of the pixels. A texture decoded from a file (it has a source
// file, getSourceFile()) gives its CPU copy up once the renderer has uploaded
// it: the GPU copy is all that drawing needs, and a full-screen image would
// otherwise be held twice. Its size and source stay, so its pixels can always
// be decoded again (TextureCache::reloadPixels): a renderer whose GPU copies
// were lost (a GL context loss on a box going to the background) re-uploads
// such a texture by asking the cache for its pixels again, never by relying on
// the CPU copy still being there. Code that reads a file texture's pixels
// (compositing on the CPU) calls setKeepPixels(true) first and reloads them
// when they are gone. Generated textures (solid colours, render targets, text
// rasters) have no source and always keep their pixels.
//
// Pixels on demand. A texture made by TextureCache::addImageOnDemand knows
// only its size until someone asks for its pixels (TextureCache::requestPixels):
// large sets of images of which few show at once (the application grid's
// icons) then cost memory and decoding only while they are wanted.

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
    std::vector<uint8_t> rgba;  // width * height * 4 bytes; may be empty for a size-only image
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
    // Only a size: pixels come later (initWithImage) or never.
    void initWithSize(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The CPU copy; empty for a size-only texture and for a file texture
    // whose copy was given up after upload (see above).
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    std::vector<uint8_t>& editPixels() {
        ++revision_;
        return pixels_;
    }
    uint32_t getRevision() const { return revision_; }

    // The cache key (the resolved file path) this texture was loaded under.
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }
    // The file the pixels were decoded from ("" for a generated texture).
    const std::string& getSourceFile() const { return sourceFile_; }
    void setSourceFile(const std::string& path) { sourceFile_ = path; }

    // Keeps the CPU copy after upload (for code that reads the pixels).
    void setKeepPixels(bool keep) { keepPixels_ = keep; }
    bool getKeepPixels() const { return keepPixels_; }
    // True when the CPU copy may go once the GPU has the pixels: the texture
    // can be decoded again from its source and nobody asked to keep it.
    bool canDropPixels() const { return !sourceFile_.empty() && !keepPixels_; }
    // Frees the CPU copy; the size, source and GPU copy stay, the revision too
    // (the GPU copy is still current).
    void dropPixels();

    // ---- for the renderer ----
    void* getBackendHandle() const { return backendHandle_; }
    uint32_t getBackendRevision() const { return backendRevision_; }
    // Stores the GPU handle and how to free it; frees the previous one.
    void setBackendHandle(void* handle, uint32_t revision, std::function<void(void*)> release);
    // Frees the GPU copy, if any.
    void releaseBackendHandle() { setBackendHandle(nullptr, 0, nullptr); }

    // ---- for the texture cache: pixels on demand ----
    struct Demand {
        bool onDemand = false;  // pixels only while requested
        int requests = 0;       // requestPixels calls not yet given back
        bool loading = false;   // a decode is queued or running
        bool failed = false;    // the file could not be decoded
    };
    Demand& demand() { return demand_; }
    const Demand& demand() const { return demand_; }
    bool isOnDemand() const { return demand_.onDemand; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint32_t revision_ = 1;
    std::string key_;
    std::string sourceFile_;
    bool keepPixels_ = false;
    Demand demand_;
    void* backendHandle_ = nullptr;
    uint32_t backendRevision_ = 0;
    std::function<void(void*)> backendRelease_;
};

}  // namespace engine
