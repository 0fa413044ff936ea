#pragma once
// GlesTextures: the GPU copies of Texture2D images in one GL context.
//
// A texture is uploaded the first time it is drawn and again whenever its
// revision changes (in place, glTexSubImage2D, while its size stays); the copy's record hangs on the Texture2D as its
// backend handle, and the Texture2D frees it when it goes. A file texture gives up its CPU copy once uploaded; when its
// GPU copy is gone too, its pixels are decoded again from its source file through the texture cache.
//
// A copy goes as soon as nothing draws it: at the end of a frame that did
// not draw a texture, its copy is deleted when the texture cache's reference
// is the only one left (the wallpaper that was replaced, the preview and the
// images of a screen that closed). A texture uploaded ahead of the screen
// that shows it (prepare) keeps its copy until a frame draws it, or for
// kPreparedFrames frames at most. A texture still held by a node (hidden, or
// scrolled out of view) keeps its copy.
//
// When the context is lost (the host made a new one), abandon() forgets every
// copy without GL calls; the next draw uploads each texture into the new
// context.

#include <GLES2/gl2.h>

#include <map>
#include <memory>

namespace engine {

class Texture2D;

struct GlesTexture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;   // every texel's alpha is 255: drawn without blending
    bool nearest = false;  // sampled GL_NEAREST (one texel to a pixel), else GL_LINEAR
    Texture2D* owner = nullptr;
    unsigned drawnInFrame = 0;    // GlesTextures' frame number of its last draw
    unsigned keepUntilFrame = 0;  // prepared: kept undrawn until this frame
};

class GlesTextures {
public:
    GlesTextures();
    ~GlesTextures();
    GlesTextures(const GlesTextures&) = delete;
    GlesTextures& operator=(const GlesTextures&) = delete;

    // The GPU copy of `texture`, uploading it when needed; nullptr for an
    // image with no pixels to be had (a size-only image, a failed decode).
    const GlesTexture* get(const Texture2D& texture);
    // Sets the bound texture's sampling (nearest or linear) when its copy
    // `record` still exists and samples otherwise.
    void useFilter(const GlesTexture* record, bool nearest);
    // Uploads `texture` ahead of the frame that first draws it.
    void prepare(const Texture2D& texture);
    // The end of a frame: deletes the copies no one draws any more (above).
    void releaseUndrawn();
    // A 1 x 1 white texture, for triangles without one.
    const GlesTexture& white();

    // Deletes every copy in the current context.
    void releaseAll();
    // The context is gone: forgets every copy without GL calls.
    void abandon();

    // Frames a prepared texture keeps its copy without being drawn.
    static constexpr unsigned kPreparedFrames = 600;

    size_t liveCount() const { return uploaded_.size(); }
    // Bytes of texels the live copies hold (4 a texel).
    size_t liveBytes() const;
    unsigned uploadCount() const { return uploads_; }

private:
    const GlesTexture* upload(Texture2D& texture);
    void forget(void* handle);

    std::map<void*, std::unique_ptr<GlesTexture>> uploaded_;
    GlesTexture white_;
    bool contextGone_ = false;
    unsigned uploads_ = 0;
    unsigned frame_ = 1;
};

}  // namespace engine
