#include "engine/gles/GlesTextures.h"

#include <cstdint>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/gles/GlesDebug.h"

namespace engine {

namespace {

bool allOpaque(const uint8_t* rgba, size_t bytes) {
    for (size_t i = 3; i < bytes; i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

GLuint createGlTexture(int width, int height, const uint8_t* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    // Images of any size: no mipmaps, clamped (all GLES 2 allows for them).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glesCheck("glTexImage2D");
    return name;
}

// A file texture whose CPU copy went after an earlier upload, and whose GPU
// copy is gone too (a lost context, released textures): decoded again from
// its source through the texture cache. An on-demand texture reloads only
// while someone wants it and no decode of it is already under way.
void reloadIfWanted(Texture2D& texture) {
    if (texture.hasPixels() || texture.getSourceFile().empty()) return;
    const Texture2D::Demand& demand = texture.demand();
    if (demand.onDemand && (demand.requests == 0 || demand.loading)) return;
    if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->reloadPixels(&texture);
}

}  // namespace

GlesTextures::GlesTextures() = default;

GlesTextures::~GlesTextures() { releaseAll(); }

const GlesTexture* GlesTextures::get(const Texture2D& texture) {
    auto* handle = static_cast<GlesTexture*>(texture.getBackendHandle());
    if (!handle || !uploaded_.count(handle) || texture.getBackendRevision() != texture.getRevision()) {
        // The canvas keeps GPU state on textures it is only given to read;
        // the textures themselves are never const objects.
        handle = const_cast<GlesTexture*>(upload(const_cast<Texture2D&>(texture)));
    }
    if (handle) handle->drawnInFrame = frame_;
    return handle;
}

void GlesTextures::prepare(const Texture2D& texture) {
    auto* handle = const_cast<GlesTexture*>(get(texture));
    if (!handle) return;
    handle->drawnInFrame = 0;
    handle->keepUntilFrame = frame_ + kPreparedFrames;
}

void GlesTextures::releaseUndrawn() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    std::vector<Texture2D*> unused;
    for (const auto& entry : uploaded_) {
        const GlesTexture& record = *entry.second;
        if (record.drawnInFrame == frame_) continue;
        if (record.drawnInFrame == 0 && frame_ < record.keepUntilFrame) continue;  // prepared, not shown yet
        if (cache && cache->isOnlyHolder(record.owner) && record.owner->getBackendHandle() == entry.first) {
            unused.push_back(record.owner);
        }
    }
    // Clearing the handle runs its release function, which is forget().
    for (Texture2D* texture : unused) texture->releaseBackendHandle();
    ++frame_;
}

const GlesTexture* GlesTextures::upload(Texture2D& texture) {
    reloadIfWanted(texture);
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (texture.getPixels().size() < bytes) return nullptr;  // a size-only image, or its file is gone
    const uint8_t* rgba = texture.getPixels().data();
    // New pixels of the same size go into the copy the texture has: no new
    // GL texture, and the driver keeps one copy.
    auto* existing = static_cast<GlesTexture*>(texture.getBackendHandle());
    if (existing && uploaded_.count(existing) && existing->width == w && existing->height == h) {
        glBindTexture(GL_TEXTURE_2D, existing->name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glesCheck("glTexSubImage2D");
        existing->opaque = allOpaque(rgba, bytes);
        texture.setBackendHandle(existing, texture.getRevision(), [this](void* gone) { forget(gone); });
        ++uploads_;
        if (texture.canDropPixels()) texture.dropPixels();
        return existing;
    }
    auto record = std::make_unique<GlesTexture>();
    record->name = createGlTexture(w, h, rgba);
    if (!record->name) {
        LUMO_LOGW("GlesCanvas: cannot create a %dx%d texture", w, h);
        return nullptr;
    }
    record->width = w;
    record->height = h;
    record->opaque = allOpaque(rgba, bytes);
    record->owner = &texture;
    GlesTexture* handle = record.get();
    uploaded_[handle] = std::move(record);
    // Replacing the handle frees the previous copy through forget().
    texture.setBackendHandle(handle, texture.getRevision(), [this](void* gone) { forget(gone); });
    ++uploads_;
    // The GPU has the pixels now; a file texture can always decode them again.
    if (texture.canDropPixels()) texture.dropPixels();
    return handle;
}

void GlesTextures::useFilter(const GlesTexture* record, bool nearest) {
    // Looked up by address only: the record may have gone with its texture.
    auto it = uploaded_.find(const_cast<GlesTexture*>(record));
    if (it == uploaded_.end() || it->second->nearest == nearest) return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glesCheck("glTexParameteri");
    it->second->nearest = nearest;
}

size_t GlesTextures::liveBytes() const {
    size_t bytes = 0;
    for (const auto& entry : uploaded_) {
        bytes += static_cast<size_t>(entry.second->width) * static_cast<size_t>(entry.second->height) * 4;
    }
    return bytes;
}

const GlesTexture& GlesTextures::white() {
    if (!white_.name) {
        const uint8_t texel[4] = {255, 255, 255, 255};
        white_.name = createGlTexture(1, 1, texel);
        white_.width = white_.height = 1;
        white_.opaque = true;
    }
    return white_;
}

void GlesTextures::forget(void* handle) {
    auto it = uploaded_.find(handle);
    if (it == uploaded_.end()) return;
    if (!contextGone_) glDeleteTextures(1, &it->second->name);
    uploaded_.erase(it);
}

void GlesTextures::releaseAll() {
    while (!uploaded_.empty()) {
        GlesTexture* record = uploaded_.begin()->second.get();
        void* handle = uploaded_.begin()->first;
        // Clearing the handle runs its release function, which is forget().
        if (record->owner->getBackendHandle() == handle) {
            record->owner->setBackendHandle(nullptr, 0, nullptr);
        }
        forget(handle);  // in case the texture holds a newer copy
    }
    if (white_.name && !contextGone_) glDeleteTextures(1, &white_.name);
    white_ = GlesTexture{};
}

void GlesTextures::abandon() {
    contextGone_ = true;
    releaseAll();
    contextGone_ = false;
}

}  // namespace engine
