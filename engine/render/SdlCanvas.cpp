#include "engine/render/SdlCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace engine {

namespace {

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w);
    int y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() { releaseTextures(); }

void SdlCanvas::setViewport(const SDL_Rect& pixels, Size designSize) {
    viewport_ = pixels;
    designHeight_ = designSize.height > 0 ? designSize.height : 1;
    scaleX_ = designSize.width > 0 ? static_cast<float>(pixels.w) / designSize.width : 1;
    scaleY_ = static_cast<float>(pixels.h) / designHeight_;
}

SDL_FPoint SdlCanvas::toPixels(Vec2 p) const {
    return {static_cast<float>(viewport_.x) + p.x * scaleX_,
            static_cast<float>(viewport_.y) + (designHeight_ - p.y) * scaleY_};
}

void SdlCanvas::drawFrame(Director& director, Color4B clear) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    // Nothing may spill into the letterbox bars.
    clips_.assign(1, viewport_);
    applyClip();
    director.drawScene(*this);
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvas::drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                              const AffineTransform& toWorld) {
    if (clipEmpty_ || vertices.size() < 3) return;
    const size_t count = vertices.size() - vertices.size() % 3;
    scratch_.resize(count);
    SDL_FPoint low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        const SDL_FPoint p = toPixels(toWorld.apply(v.position));
        scratch_[i].position = p;
        scratch_[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        scratch_[i].tex_coord = {v.texCoord.x, v.texCoord.y};
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Wholly outside the clip (a scroll view's off-screen page): no draw
    // call, and no upload of a texture that nobody sees.
    if (!clips_.empty()) {
        const SDL_Rect& clip = clips_.back();
        if (high.x <= static_cast<float>(clip.x) || low.x >= static_cast<float>(clip.x + clip.w) ||
            high.y <= static_cast<float>(clip.y) || low.y >= static_cast<float>(clip.y + clip.h)) {
            return;
        }
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = textureFor(*texture);
        if (!sdlTexture) return;   // a size-only or failed image draws nothing
    }
    SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), static_cast<int>(count), nullptr, 0);
}

void SdlCanvas::pushClip(const Rect& worldRect) {
    SDL_FPoint topLeft = toPixels({worldRect.getMinX(), worldRect.getMaxY()});
    SDL_FPoint bottomRight = toPixels({worldRect.getMaxX(), worldRect.getMinY()});
    int x0 = static_cast<int>(std::lround(topLeft.x));
    int y0 = static_cast<int>(std::lround(topLeft.y));
    int x1 = static_cast<int>(std::lround(bottomRight.x));
    int y1 = static_cast<int>(std::lround(bottomRight.y));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r));
    applyClip();
}

void SdlCanvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlCanvas::applyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& r = clips_.back();
    // SDL treats an empty clip rectangle as "no clipping", so an empty clip
    // is handled here by drawing nothing.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* SdlCanvas::textureFor(const Texture2D& texture) {
    auto* handle = static_cast<SDL_Texture*>(texture.getBackendHandle());
    if (handle && uploaded_.count(handle) && texture.getBackendRevision() == texture.getRevision()) {
        return handle;
    }
    return createTexture(texture);
}

namespace {
// A file texture whose CPU copy went after an earlier upload, and whose GPU
// copy is gone too (released textures, a lost context): decoded again from
// its source. An on-demand texture reloads only while someone wants it and no
// decode of it is already under way.
void reloadIfWanted(Texture2D& texture) {
    if (texture.hasPixels() || texture.getSourceFile().empty()) return;
    const Texture2D::Demand& demand = texture.demand();
    if (demand.onDemand && (demand.requests == 0 || demand.loading)) return;
    if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->reloadPixels(&texture);
}
}  // namespace

SDL_Texture* SdlCanvas::createTexture(const Texture2D& texture) {
    // The canvas keeps GPU state on textures it is only given to read; the
    // textures themselves are never const objects.
    auto& target = const_cast<Texture2D&>(texture);
    reloadIfWanted(target);
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    const auto& pixels = texture.getPixels();
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        return nullptr;
    }
    auto* handle = static_cast<SDL_Texture*>(texture.getBackendHandle());
    int oldW = 0, oldH = 0;
    if (handle && uploaded_.count(handle) &&
        SDL_QueryTexture(handle, nullptr, nullptr, &oldW, &oldH) == 0 && oldW == w && oldH == h) {
        SDL_UpdateTexture(handle, nullptr, pixels.data(), w * 4);
        target.setBackendHandle(handle, texture.getRevision(), [this](void* hnd) { forget(hnd); });
        ++uploads_;
        if (target.canDropPixels()) target.dropPixels();
        return handle;
    }
    SDL_Texture* created =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!created) {
        log(LogLevel::Warning, "SdlCanvas: cannot create a %dx%d texture: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(created, SDL_ScaleModeLinear);
    SDL_UpdateTexture(created, nullptr, pixels.data(), w * 4);
    uploaded_[created] = &target;
    // Replacing the handle frees the previous one through forget().
    target.setBackendHandle(created, texture.getRevision(), [this](void* hnd) { forget(hnd); });
    ++uploads_;
    // The GPU has the pixels now; a file texture can always decode them again.
    if (target.canDropPixels()) target.dropPixels();
    return created;
}

void SdlCanvas::forget(void* handle) {
    auto it = uploaded_.find(handle);
    if (it == uploaded_.end()) return;
    uploaded_.erase(it);
    SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

void SdlCanvas::releaseTextures() {
    while (!uploaded_.empty()) {
        auto [handle, texture] = *uploaded_.begin();
        // Clearing the handle runs its release function, which is forget().
        texture->setBackendHandle(nullptr, 0, nullptr);
        forget(handle);   // in case the texture held a newer handle
    }
}

}  // namespace engine
