#include "engine/core/ToggleSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Canvas.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace engine {

namespace {
// Moves a switch's thumb from where it is to one end.
class SlideSwitch : public ActionInterval {
public:
    static SlideSwitch* create(float duration, float end) {
        return autoreleased(new SlideSwitch(duration, end));
    }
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

ToggleSwitch* ToggleSwitch::create(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb,
                                   Label* onLabel, Label* offLabel) {
    return createWith<ToggleSwitch>([&](ToggleSwitch* s) {
        return s->initWithSprites(mask, onSprite, offSprite, thumb, onLabel, offLabel);
    });
}

bool ToggleSwitch::initWithSprites(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb,
                                   Label* onLabel, Label* offLabel) {
    if (!mask || !thumb) return false;
    // The mask only gives the track its size; it is not drawn.
    setContentSize(mask->getContentSize());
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
    // The on image ends under the thumb's centre, the off image starts there.
    if (onSprite_) {
        onSprite_->setAnchorPoint({1, 0.5f});
        onSprite_->setPosition(thumbX, h / 2);
    }
    if (offSprite_) {
        offSprite_->setAnchorPoint({0, 0.5f});
        offSprite_->setPosition(thumbX, h / 2);
    }
    // Each label sits in the middle of its side's visible part when that side
    // is fully shown, and slides with it.
    if (onLabel_) onLabel_->setPosition(thumbX - thumbWidth / 2 - travel / 2, h / 2);
    if (offLabel_) offLabel_->setPosition(thumbX + thumbWidth / 2 + travel / 2, h / 2);
}

bool ToggleSwitch::isTrackPart(const Node* child) const {
    return child && (child == onSprite_ || child == offSprite_ || child == onLabel_ ||
                     child == offLabel_);
}

void ToggleSwitch::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const std::vector<Node*>& children = getChildren();
    canvas.pushClip(toWorld.applyToRect(Rect(Vec2(), contentSize_)));
    for (Node* child : children) {
        if (isTrackPart(child)) child->visit(canvas, toWorld);
    }
    canvas.popClip();
    for (Node* child : children) {
        if (!isTrackPart(child)) child->visit(canvas, toWorld);
    }
}

}  // namespace engine
