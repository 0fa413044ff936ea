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

bool allPixelsOpaque(const std::vector<uint8_t>& rgba) {
    uint8_t all = 255;
    for (size_t i = 3; i < rgba.size(); i += 4) all &= rgba[i];
    return all == 255;
}

bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }
bool whole(float a) { return near(a, std::round(a)); }

// Six vertices that are the two halves of an axis-aligned rectangle split
// along its diagonal, as Canvas::drawTexturedRect makes them (bl br tr,
// bl tr tl), in pixels.
struct Quad {
    bool axisAligned = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Each pixel shows exactly one texel, unscaled and on whole pixels, so
    // nearest sampling gives the same picture as linear.
    bool texelPerPixel = false;

    SDL_FRect bounds() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

Quad quadOf(const std::vector<SDL_Vertex>& v, size_t count, int texW, int texH) {
    Quad q;
    if (count != 6) return q;
    const SDL_Vertex& a = v[0];   // one end of the diagonal
    const SDL_Vertex& c = v[2];   // the other end
    const bool shared = near(v[3].position.x, a.position.x) && near(v[3].position.y, a.position.y) &&
                        near(v[4].position.x, c.position.x) && near(v[4].position.y, c.position.y) &&
                        near(v[3].tex_coord.x, a.tex_coord.x) && near(v[3].tex_coord.y, a.tex_coord.y) &&
                        near(v[4].tex_coord.x, c.tex_coord.x) && near(v[4].tex_coord.y, c.tex_coord.y);
    if (!shared) return q;
    // The two other corners each take x from one end of the diagonal and y
    // from the other; `sameTexture` also asks that u follows x and v follows y.
    auto corner = [&](const SDL_Vertex& p, const SDL_Vertex& xFrom, const SDL_Vertex& yFrom, bool* sameTexture) {
        *sameTexture = near(p.tex_coord.x, xFrom.tex_coord.x) && near(p.tex_coord.y, yFrom.tex_coord.y);
        return near(p.position.x, xFrom.position.x) && near(p.position.y, yFrom.position.y);
    };
    bool texB = false, texD = false;
    const bool corners = (corner(v[1], c, a, &texB) && corner(v[5], a, c, &texD)) ||
                         (corner(v[1], a, c, &texB) && corner(v[5], c, a, &texD));
    if (!corners) return q;
    q.axisAligned = true;
    q.x0 = std::min(a.position.x, c.position.x);
    q.x1 = std::max(a.position.x, c.position.x);
    q.y0 = std::min(a.position.y, c.position.y);
    q.y1 = std::max(a.position.y, c.position.y);
    const float texelsX = static_cast<float>(texW) * (c.tex_coord.x - a.tex_coord.x);
    const float texelsY = static_cast<float>(texH) * (c.tex_coord.y - a.tex_coord.y);
    q.texelPerPixel = texW > 0 && texH > 0 && texB && texD && whole(a.position.x) && whole(a.position.y) &&
                      whole(static_cast<float>(texW) * a.tex_coord.x) &&
                      whole(static_cast<float>(texH) * a.tex_coord.y) &&
                      near(std::fabs(texelsX), q.x1 - q.x0) && near(std::fabs(texelsY), q.y1 - q.y0);
    return q;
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
    for (Texture2D* texture : director.takeTexturesToPrepare()) {
        textureFor(*texture);
        texture->release();
    }
    clearColor_ = clear;
    clearPending_ = true;
    // Nothing may spill into the letterbox bars.
    clips_.assign(1, viewport_);
    applyClip();
    director.drawScene(*this);
    if (clearPending_) clearNow();   // nothing was drawn
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvas::clearNow() {
    clearPending_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    applyClip();
}

void SdlCanvas::clearUnlessCovered(const SDL_FRect* opaqueRect) {
    clearPending_ = false;
    int w = 0, h = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const int sized = target ? SDL_QueryTexture(target, nullptr, nullptr, &w, &h)
                             : SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Covering the viewport is not enough where letterbox bars show.
    const bool wholeTarget =
        sized == 0 && viewport_.x == 0 && viewport_.y == 0 && viewport_.w == w && viewport_.h == h;
    const float slack = 0.01f;
    if (opaqueRect && wholeTarget && opaqueRect->x <= slack && opaqueRect->y <= slack &&
        opaqueRect->x + opaqueRect->w >= static_cast<float>(w) - slack &&
        opaqueRect->y + opaqueRect->h >= static_cast<float>(h) - slack) {
        return;
    }
    clearNow();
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
    Upload* upload = sdlTexture ? &uploaded_[sdlTexture] : nullptr;
    bool opaque = !upload || upload->opaque;
    for (size_t i = 0; i < count && opaque; ++i) opaque = vertices[i].color.a == 255;
    const Quad quad = quadOf(scratch_, count, texture ? texture->getPixelsWide() : 0,
                             texture ? texture->getPixelsHigh() : 0);
    if (clearPending_) {
        const SDL_FRect bounds = quad.bounds();
        clearUnlessCovered(opaque && quad.axisAligned ? &bounds : nullptr);
    }
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (upload) {
        SDL_SetTextureBlendMode(sdlTexture, blend);
        setScaleMode(sdlTexture, *upload, quad.texelPerPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), static_cast<int>(count), nullptr, 0);
}

void SdlCanvas::setScaleMode(SDL_Texture* handle, Upload& upload, SDL_ScaleMode mode) {
    if (upload.scaleMode == mode) return;
    // SDL sets a texture's filter at once, not with the drawing it queued:
    // what was queued with the old one is drawn first.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(handle, mode);
    upload.scaleMode = mode;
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
        uploaded_[handle].opaque = allPixelsOpaque(pixels);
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
    uploaded_[created] = {&target, allPixelsOpaque(pixels), SDL_ScaleModeLinear};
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
        auto [handle, upload] = *uploaded_.begin();
        // Clearing the handle runs its release function, which is forget().
        upload.texture->setBackendHandle(nullptr, 0, nullptr);
        forget(handle);   // in case the texture held a newer handle
    }
}

}  // namespace engine
