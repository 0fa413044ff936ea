#include "engine/core/ToggleSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace engine {

namespace {
// Moves a switch's thumb from where it is to one end.
class SlideSwitch : public ActionInterval {
public:
    static SlideSwitch* create(float duration, float end) { return autoreleased(new SlideSwitch(duration, end)); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = static_cast<ToggleSwitch*>(target)->getSliderPosition();
    }
    Action* clone() const override { return create(static_cast<float>(duration_), end_); }

protected:
    SlideSwitch(double duration, float end) : ActionInterval(duration), end_(end) {}
    void update(float t) override {
        static_cast<ToggleSwitch*>(target_)->setSliderPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
    }
    float start_ = 0, end_;
};
}  // namespace

ToggleSwitch::ToggleSwitch() { anchorPoint_ = {0.5f, 0.5f}; }

ToggleSwitch::~ToggleSwitch() {
    if (mask_) mask_->release();
    if (track_) track_->release();
}

ToggleSwitch* ToggleSwitch::create(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb, Label* onLabel,
                                   Label* offLabel) {
    return createWith<ToggleSwitch>(
        [&](ToggleSwitch* s) { return s->initWithSprites(mask, onSprite, offSprite, thumb, onLabel, offLabel); });
}

bool ToggleSwitch::initWithSprites(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb, Label* onLabel,
                                   Label* offLabel) {
    if (!mask || !thumb) return false;
    // The mask gives the track its size and shape; it is not drawn itself.
    setContentSize(mask->getContentSize());
    mask_ = mask;
    mask_->retain();
    onSprite_ = onSprite;
    offSprite_ = offSprite;
    thumb_ = thumb;
    onLabel_ = onLabel;
    offLabel_ = offLabel;
    for (Node* part : std::initializer_list<Node*>{onSprite_, offSprite_, onLabel_, offLabel_}) {
        if (part) addChild(part, 0);
    }
    addChild(thumb_, 1);
    layout();
    return true;
}

void ToggleSwitch::setOn(bool on, bool animated) {
    on_ = on;
    stopActionByTag(kSlideActionTag);
    const float end = on ? 1.0f : 0.0f;
    if (!animated) {
        setSliderPosition(end);
        return;
    }
    Action* slide = SlideSwitch::create(kSlideSeconds, end);
    slide->setTag(kSlideActionTag);
    runAction(slide);
}

void ToggleSwitch::setSliderPosition(float position) {
    slider_ = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
    layout();
}

void ToggleSwitch::layout() {
    const float w = contentSize_.width, h = contentSize_.height;
    const float thumbWidth = std::min(thumb_->getContentSize().width, w);
    const float travel = w - thumbWidth;
    const float thumbX = thumbWidth / 2 + slider_ * travel;
    thumb_->setAnchorPoint({0.5f, 0.5f});
    thumb_->setPosition(thumbX, h / 2);
    // The on image ends at the seam, the off image starts there.
    const float seam = seamX();
    if (onSprite_) {
        onSprite_->setAnchorPoint({1, 0.5f});
        onSprite_->setPosition(seam, h / 2);
    }
    if (offSprite_) {
        offSprite_->setAnchorPoint({0, 0.5f});
        offSprite_->setPosition(seam, h / 2);
    }
    // Each label sits in the middle of its side's visible part when that side
    // is fully shown, and slides with it.
    if (onLabel_) onLabel_->setPosition(thumbX - thumbWidth / 2 - travel / 2, h / 2);
    if (offLabel_) offLabel_->setPosition(thumbX + thumbWidth / 2 + travel / 2, h / 2);
}

// The seam between the on and the off image runs under the thumb: at its
// left edge when off (the whole track shows off, even beside a round
// thumb), at its right edge when on, through its centre half-way.
float ToggleSwitch::seamX() const { return slider_ * contentSize_.width; }

bool ToggleSwitch::isTrackPart(const Node* child) const {
    return child && (child == onSprite_ || child == offSprite_ || child == onLabel_ || child == offLabel_);
}

namespace {
// A sprite's image with its pixels, or nullptr for a size-only image. The
// track is composed on the CPU, so the images keep their CPU copies; one
// that gave its copy up before (shared with a sprite drawn earlier) is
// decoded again.
const Texture2D* pixelsOf(const Sprite* sprite) {
    Texture2D* t = sprite ? sprite->getTexture() : nullptr;
    if (!t) return nullptr;
    if (!t->getKeepPixels()) {
        t->setKeepPixels(true);
        if (!t->hasPixels()) Director::getInstance()->getTextureCache()->reloadPixels(t);
    }
    return t->hasPixels() ? t : nullptr;
}
}  // namespace

bool ToggleSwitch::composeTrack() {
    const Texture2D* mask = pixelsOf(mask_);
    const Texture2D* on = pixelsOf(onSprite_);
    const Texture2D* off = pixelsOf(offSprite_);
    if (!mask || (onSprite_ && !on) || (offSprite_ && !off)) return false;
    if (track_ && trackSlider_ == slider_) return true;
    const int w = mask->getPixelsWide(), h = mask->getPixelsHigh();
    if (!track_) {
        track_ = new Texture2D();
        track_->initWithColor(w, h, Color4B(0, 0, 0, 0));
    }
    // Columns left of the seam come from the on image, the rest from the off
    // image. Both lie centred on the track, so their ends meet the mask's
    // ends; the seam lies under the thumb.
    const int split = static_cast<int>(std::lround(seamX() * w / std::max(1.0f, contentSize_.width)));
    std::vector<uint8_t>& out = track_->editPixels();
    const std::vector<uint8_t>& maskPixels = mask->getPixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Texture2D* image = x < split ? on : off;
            uint8_t* dst = &out[(static_cast<size_t>(y) * w + x) * 4];
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
            if (!image) continue;
            const int ix = x - (w - image->getPixelsWide()) / 2;
            const int iy = y - (h - image->getPixelsHigh()) / 2;
            if (ix < 0 || iy < 0 || ix >= image->getPixelsWide() || iy >= image->getPixelsHigh()) continue;
            const uint8_t* src = &image->getPixels()[(static_cast<size_t>(iy) * image->getPixelsWide() + ix) * 4];
            const unsigned maskAlpha = maskPixels[(static_cast<size_t>(y) * w + x) * 4 + 3];
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = static_cast<uint8_t>(src[3] * maskAlpha / 255);
        }
    }
    trackSlider_ = slider_;
    return true;
}

Texture2D* ToggleSwitch::getTrackTexture() { return composeTrack() ? track_ : nullptr; }

void ToggleSwitch::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const std::vector<Node*>& children = getChildren();
    const bool composed = composeTrack();
    canvas.clipTo(toWorld.applyToRect(Rect(Vec2(), contentSize_)));
    if (composed) {
        const Color3B c = getDisplayedColor();
        canvas.drawTexturedRect(track_, Rect(Vec2(), contentSize_), Rect(0, 0, 1, 1), Color4B(c, getDisplayedOpacity()),
                                toWorld);
    }
    for (Node* child : children) {
        // The composed track stands for the images; labels still draw.
        const bool image = child == onSprite_ || child == offSprite_;
        if (isTrackPart(child) && !(composed && image)) child->visit(canvas, toWorld);
    }
    canvas.endClip();
    for (Node* child : children) {
        if (!isTrackPart(child)) child->visit(canvas, toWorld);
    }
}

}  // namespace engine
