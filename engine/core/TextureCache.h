#pragma once
// TextureCache: textures by file, decoded once and shared.
//
// addImage decodes at once; addImageAsync decodes on a worker thread and calls
// back on the UI thread at the start of a later frame (Director task queue).
// Keys are the resolved full paths; a name is resolved through FileUtils.
//
// Pixels on demand: addImageOnDemand gives a texture that knows only its size
// (from the file's header); requestPixels decodes its pixels on the worker and
// releasePixels, once every request is given back, frees them and their GPU
// copy again. A sprite showing such a texture draws nothing until its pixels
// have arrived.
//
// CPU copies nobody shows. A file texture gives its CPU copy up once the
// renderer has uploaded it (Texture2D). One decoded for a node that let it go
// before it was ever drawn (a screen closed while covered, a sprite given
// another image first) would keep its pixels in the cache for good, since
// nothing uploads it. So at the end of every tick (the Director calls
// dropReleasedPixels) a decoded file texture that was held by someone and is
// now held by the cache alone gives up its CPU copy; its file decodes it
// again when it is next shown. A texture nobody has held yet (a warm-up
// load) keeps its pixels, and so does an on-demand one (releasePixels) or one
// asked to keep them.
//
// The decoder is pluggable: engine/portable installs the real one (PNG, JPEG);
// the core's default reads only image headers and so gives real pixel sizes
// with blank pixels, which is all headless layout needs.
//
// Images come from outside (icons, wallpapers, thumbnails), so every file is
// measured from its PNG or JPEG header before any decoder sees it: one that
// is not a whole PNG or JPEG, or is larger than kMaxImageSide a side or
// kMaxImagePixels in all (64 MB of RGBA), fails like any bad file and the
// caller shows its default image. A 1920 x 1080 wallpaper is 2.1 M pixels.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Texture2D.h"

namespace engine {

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // Decodes a file; false when it is missing or not an image. Called on
    // worker threads: must not touch engine state.
    virtual bool decode(const std::string& path, Image& out) = 0;
    // The image's size without its pixels; false when the file is no image.
    // By default the core's header reader answers.
    virtual bool readSize(const std::string& path, int& width, int& height);
};

class TextureCache {
public:
    static constexpr int kMaxImageSide = 8192;
    static constexpr long long kMaxImagePixels = 4096LL * 4096;

    TextureCache();
    ~TextureCache();

    // True when the file is a whole PNG or JPEG (ImageHeaderDecoder's
    // structure check: no file cut short, no JPEG of too many scans) whose
    // header gives a size within the limits above; otherwise false, with the
    // reason in `reason` when given. Anything that decodes outside files
    // itself asks this first.
    static bool checkImageSize(const std::string& path, std::string* reason = nullptr);
    // Whether an image of this size is within kMaxImageSide and kMaxImagePixels.
    static bool withinImageLimits(int width, int height);

    // The decoder every cache uses; nullptr restores the core's header reader.
    static void setImageDecoder(std::shared_ptr<ImageDecoder> decoder);
    static std::shared_ptr<ImageDecoder> getImageDecoder();

    // The texture for a file name or path; nullptr when it cannot be loaded.
    Texture2D* addImage(const std::string& fileName);
    // Loads in the background; `done` runs on the UI thread with the texture,
    // or nullptr when loading failed. A texture already cached answers on the
    // next frame too, so the callback never runs inside this call.
    void addImageAsync(const std::string& fileName, std::function<void(Texture2D*)> done);
    // Adds an already made texture under a key (for generated images).
    void addTexture(Texture2D* texture, const std::string& key);

    // ---- pixels on demand ----
    // The texture of a file, its size read from the file's header and its
    // pixels not yet decoded; nullptr when the file is missing or its header
    // is no image. A file already cached gives its texture as it is.
    Texture2D* addImageOnDemand(const std::string& fileName);
    // Asks for the pixels of an on-demand texture: the first open request
    // decodes them on the worker, and they arrive at the start of a later
    // frame. `done`, when given, runs on the UI thread once the pixels are
    // there (true) or the file could not be decoded (false), never inside
    // this call. For a texture that always has its pixels it answers true.
    void requestPixels(Texture2D* texture, std::function<void(bool ok)> done = {});
    // Gives a request back; with the last one an on-demand texture frees its
    // pixels and GPU copy (it keeps its size, and can be requested again).
    void releasePixels(Texture2D* texture);
    // Decodes a file texture's pixels again, at once, when its CPU copy is
    // gone (given up after upload, or never loaded); false when it has no
    // source file or the file cannot be decoded now.
    bool reloadPixels(Texture2D* texture);

    // The end of a tick: frees the CPU copies of decoded file textures that
    // were held and now only the cache holds (above). UI thread.
    void dropReleasedPixels();

    Texture2D* getTextureForKey(const std::string& fileNameOrKey) const;
    // True when the cache's reference is the texture's only one: no node
    // shows it (a renderer may then let its GPU copy go).
    bool isOnlyHolder(const Texture2D* texture) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& fileNameOrKey);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    // Blocks until every pending asynchronous decode has finished (tests,
    // shutdown); their callbacks are then queued on the UI thread.
    void waitForPendingLoads();
    // Ends background decoding for good (the Director's shutdown): queued
    // loads are dropped, the one in progress finishes, and none of their
    // callbacks runs; later addImageAsync calls are dropped too. After it
    // returns no worker posts to the UI thread any more.
    void stopBackgroundLoads();

private:
    std::string keyFor(const std::string& fileNameOrKey) const;

    void finishPixelLoad(Texture2D* texture, bool ok, Image&& image);
    // Notes a texture of the cache that has just been given decoded pixels.
    void noteDecoded(Texture2D* texture);
    void forgetDecoded(Texture2D* texture) { decoded_.erase(texture); }

    std::map<std::string, Texture2D*> textures_;  // retained
    // Cached textures holding a decoded CPU copy, and whether a holder other
    // than the cache has been seen since (dropReleasedPixels).
    std::map<Texture2D*, bool> decoded_;
    // Callbacks waiting for the pixels of a texture being decoded.
    std::map<Texture2D*, std::vector<std::function<void(bool)>>> pixelWaiters_;
    struct Loader;
    std::unique_ptr<Loader> loader_;
};

}  // namespace engine
