#pragma once
// NineSliceSprite: an image stretched to any content size without stretching
// its border. The cap insets mark the image's stretchable centre; the four
// corners keep their size, the edges stretch along one axis and the centre
// along both. A content size smaller than the corners shrinks the corners to
// fit instead of overlapping them.
//
//   NineSliceSprite* frame = NineSliceSprite::create("lumo_setting_focus.png");
//   frame->setContentSize({1260, 96});

#include <string>

#include "engine/core/Sprite.h"

namespace engine {

class NineSliceSprite : public Sprite {
public:
    // `capInsets`: the stretchable centre in image pixels, origin at the
    // image's top-left corner. An empty rectangle means the middle third of
    // the image in each direction. nullptr when the file cannot be loaded.
    static NineSliceSprite* create(const std::string& fileName, const Rect& capInsets = {});
    static NineSliceSprite* createWithTexture(Texture2D* texture, const Rect& capInsets = {});
    const char* getTypeName() const override { return "NineSliceSprite"; }

    void setCapInsets(const Rect& capInsets);
    // The insets in use: as given, clamped to the image, or the default.
    Rect getCapInsets() const;

    void draw(Canvas& canvas, const AffineTransform& toWorld) override;

private:
    Rect capInsets_;
};

}  // namespace engine
