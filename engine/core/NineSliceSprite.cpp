/*
 * Stretches a texture to the node's size while its corners keep their image size, as long as they
 * fit. draw takes the stretchable middle from getCapInsets, has slice cut each axis into three,
 * and sends up to nine quads as one triangle list. The insets are measured in the image from its
 * top, while the node's y runs upwards, so the vertical axis is turned over on the way.
 */
#include "engine/core/NineSliceSprite.h"

#include <algorithm>

#include "engine/core/Canvas.h"
#include "engine/core/Texture2D.h"

namespace engine {

NineSliceSprite* NineSliceSprite::create(const std::string& fileName, const Rect& capInsets) {
    return createWith<NineSliceSprite>([&](NineSliceSprite* sprite) {
        if (!sprite->initWithFile(fileName)) return false;
        sprite->capInsets_ = capInsets;
        return true;
    });
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture2D* texture, const Rect& capInsets) {
    return createWith<NineSliceSprite>([&](NineSliceSprite* sprite) {
        if (!sprite->initWithTexture(texture)) return false;
        sprite->capInsets_ = capInsets;
        return true;
    });
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    markDirty();
}

Rect NineSliceSprite::getCapInsets() const {
    if (!texture_) return {};
    const Size image = texture_->getContentSize();
    // Without a usable middle the image is cut into thirds: 90 x 60 gives {30, 20, 30, 20}.
    if (capInsets_.size.width <= 0 || capInsets_.size.height <= 0) {
        return {image.width / 3, image.height / 3, image.width / 3, image.height / 3};
    }
    float x = std::clamp(capInsets_.getMinX(), 0.0f, image.width);
    float y = std::clamp(capInsets_.getMinY(), 0.0f, image.height);
    // The lower bound is x, so the width cannot go negative. In an image 30 wide, insets from 20
    // to 40 become x = 20, width 10.
    float maxX = std::clamp(capInsets_.getMaxX(), x, image.width);
    float maxY = std::clamp(capInsets_.getMaxY(), y, image.height);
    return {x, y, maxX - x, maxY - y};
}

namespace {
// Splits one axis into its three slices: `edges` are the four positions in
// node space, `tex` the matching texture coordinates.
void slice(float imageLength, float capStart, float capLength, float length, bool flipTex, float edges[4],
           float tex[4]) {
    float first = capStart;
    float last = imageLength - capStart - capLength;
    // When the two end slices do not fit, both shrink by one factor until they meet and the middle
    // vanishes. Ends of 20 and 20 in a length of 30 give a factor of 0.75 and edges 0, 15, 15, 30.
    if (first + last > length && first + last > 0) {
        const float shrink = length / (first + last);
        first *= shrink;
        last *= shrink;
    }
    edges[0] = 0;
    edges[1] = first;
    edges[2] = length - last;
    edges[3] = length;
    // Uses the unshrunk insets, so a shrunk end slice shows its whole part of the image squeezed,
    // not cropped.
    float t[4] = {0, capStart / imageLength, (capStart + capLength) / imageLength, 1};
    for (int i = 0; i < 4; ++i) tex[i] = flipTex ? 1 - t[i] : t[i];
}
}  // namespace

void NineSliceSprite::draw(Canvas& canvas, const AffineTransform& toWorld) {
    if (!texture_) return;
    const Size image = texture_->getContentSize();
    // slice divides by the image's width and height, so zero must not reach it.
    if (image.width <= 0 || image.height <= 0) return;
    const Rect caps = getCapInsets();
    float xs[4], us[4], ys[4], vs[4];
    slice(image.width, caps.getMinX(), caps.size.width, contentSize_.width, false, xs, us);
    // Image rows run top-down, node space bottom-up: the bottom slice of the
    // node takes the image's last rows.
    slice(image.height, image.height - caps.getMaxY(), caps.size.height, contentSize_.height, true, ys, vs);

    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    std::vector<Vertex> vertices;
    vertices.reserve(9 * 6);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Leaves out slices without area, such as the middle ones after shrinking.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            Vertex bl{{xs[col], ys[row]}, {us[col], vs[row]}, color};
            Vertex br{{xs[col + 1], ys[row]}, {us[col + 1], vs[row]}, color};
            Vertex tl{{xs[col], ys[row + 1]}, {us[col], vs[row + 1]}, color};
            Vertex tr{{xs[col + 1], ys[row + 1]}, {us[col + 1], vs[row + 1]}, color};
            vertices.insert(vertices.end(), {bl, br, tr, bl, tr, tl});
        }
    }
    if (!vertices.empty()) canvas.drawTriangles(texture_, vertices, toWorld);
}

}  // namespace engine
