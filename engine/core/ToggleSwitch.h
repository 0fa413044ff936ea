#pragma once
// ToggleSwitch: an on/off switch. A thumb slides across a track the size of
// the mask image; left of the thumb the "on" image (and on-label) shows,
// right of it the "off" image (and off-label). The two images meet under the
// thumb, at its left edge when off and its right edge when on, so an off
// switch shows no trace of the on image, even beside a round thumb. The track is cut to the mask's
// shape: where the images have pixels, the switch composes them, both lying
// on the track, into one texture whose alpha is multiplied by the mask's (so
// a rounded mask gives a rounded track); images known only by their size
// slide with the thumb and are cut to the mask's rectangle instead. On puts the thumb at the right end, off at the
// left.
//
//   ToggleSwitch* s = ToggleSwitch::create(Sprite::create("switch_bg.png"),
//       Sprite::create("switch_on_bg.png"), Sprite::create("switch_off_bg.png"),
//       Sprite::create("switch_on_icon.png"), onLabel, offLabel);
//   s->setOn(false, true);   // slides to off over kSlideSeconds
//
// The switch is placed by its centre; its content size is the mask's size.

#include "engine/core/Node.h"

namespace engine {

class Label;
class Sprite;
class Texture2D;

class ToggleSwitch : public Node {
public:
    static constexpr float kSlideSeconds = 0.2f;
    // Tag of the slide action run on the switch.
    static constexpr int kSlideActionTag = 0x5317C;

    ToggleSwitch();
    ~ToggleSwitch() override;
    // The mask and the thumb are needed (nullptr without them); the on and
    // off images and the labels may be missing. Starts on.
    static ToggleSwitch* create(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb,
                                Label* onLabel = nullptr, Label* offLabel = nullptr);
    bool initWithSprites(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb, Label* onLabel,
                         Label* offLabel);
    const char* getTypeName() const override { return "ToggleSwitch"; }

    // isOn() answers the new state at once, also while the thumb slides.
    void setOn(bool on, bool animated = false);
    bool isOn() const { return on_; }

    // Where the thumb is: 0 at the off end, 1 at the on end.
    float getSliderPosition() const { return slider_; }
    void setSliderPosition(float position);
    Sprite* getThumbSprite() const { return thumb_; }
    // The composed track for the thumb's current place, or nullptr when the
    // images have no pixels to compose.
    Texture2D* getTrackTexture();

    void visit(Canvas& canvas, const AffineTransform& parentToWorld) override;

private:
    void layout();
    float seamX() const;
    bool isTrackPart(const Node* child) const;
    bool composeTrack();

    Sprite* mask_ = nullptr;      // retained, not a child: it is never drawn itself
    Texture2D* track_ = nullptr;  // owned; composed from the images and the mask
    float trackSlider_ = -1;      // the slider position track_ was composed for
    bool on_ = true;
    float slider_ = 1;
    // Children; all but the thumb are drawn cut to the mask's rectangle.
    Sprite* onSprite_ = nullptr;
    Sprite* offSprite_ = nullptr;
    Sprite* thumb_ = nullptr;
    Label* onLabel_ = nullptr;
    Label* offLabel_ = nullptr;
};

}  // namespace engine
