/*
 * Keeps a text with its style and turns it into a texture when one is asked for. Setters that
 * affect the picture store their value and call changed, which marks the texture stale and
 * measures at once, so the content size is up to date before any drawing. draw fetches the texture
 * through getTextTexture, which renders again if it is stale. The text colour stays out of this
 * path: it is a tint applied while drawing, so changing it needs no new picture.
 */
#include "engine/core/Label.h"

#include "engine/core/Canvas.h"
#include "engine/core/Texture2D.h"

namespace engine {

Label::Label() { anchorPoint_ = {0.5f, 0.5f}; }

Label::~Label() {
    if (texture_) texture_->release();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize, Size dimensions,
                                   TextHAlignment h, TextVAlignment v) {
    Label* label = create();
    label->style_.font = font;
    label->style_.fontSize = fontSize;
    label->style_.dimensions = dimensions;
    label->style_.hAlignment = h;
    label->style_.vAlignment = v;
    // Comes last because it measures with the font, size and box stored above.
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                            TextHAlignment h, TextVAlignment v) {
    // The file path goes into the same style field as a family name; this class does not tell the
    // two apart.
    return createWithSystemFont(text, fontFile, fontSize, dimensions, h, v);
}

void Label::changed() {
    textureStale_ = true;
    // Empty text without a box width gets a zero size and skips the renderer.
    setContentSize(style_.text.empty() && style_.dimensions.width <= 0 ? Size()
                                                                       : TextRenderer::current().measure(shownStyle()));
}

TextStyle Label::shownStyle() {
    // The style copied without its text, which may be long; then only the
    // part of the text that can show.
    std::string whole = std::move(style_.text);
    TextStyle shown = style_;
    // The text must be back in place before the next line, which reads it from style_.
    style_.text = std::move(whole);
    shown.text = TextRenderer::visibleText(style_);
    return shown;
}

void Label::setString(const std::string& text) {
    // The same text is skipped only while the texture is current. A new label starts stale, so
    // createWithSystemFont gets its measuring done here even for an empty text.
    if (text == style_.text && !textureStale_) return;
    style_.text = text;
    changed();
}

void Label::setFontName(const std::string& font) {
    style_.font = font;
    changed();
}

void Label::setFontSize(float size) {
    style_.fontSize = size;
    changed();
}

void Label::setDimensions(float width, float height) {
    style_.dimensions = {width, height};
    changed();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    style_.hAlignment = h;
    changed();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    style_.vAlignment = v;
    changed();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    style_.hAlignment = h;
    style_.vAlignment = v;
    // One call for both values, so the text is measured once and not twice.
    changed();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    markDirty();
}

void Label::enableShadow(const Color4B& color, Size offset, int blur) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = offset;
    style_.shadowBlur = blur;
    changed();
}

void Label::disableShadow() {
    style_.shadow = false;
    changed();
}

Texture2D* Label::getTextTexture() {
    if (!textureStale_) return texture_;
    // Cleared before rendering, so a failed rasterize is not repeated on every draw; the result
    // stays nullptr until changed runs again.
    textureStale_ = false;
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    if (style_.text.empty()) return nullptr;
    Image image;
    if (!TextRenderer::current().rasterize(shownStyle(), image) || image.rgba.empty()) return nullptr;
    texture_ = new Texture2D();
    texture_->initWithImage(std::move(image));
    return texture_;
}

void Label::releaseTextTexture() {
    if (!texture_) return;
    texture_->release();
    texture_ = nullptr;
    // Without this, getTextTexture would take the null pointer for the current picture and the
    // label would stay blank.
    textureStale_ = true;
}

void Label::draw(Canvas& canvas, const AffineTransform& toWorld) {
    // Collapsed to a line or a point (a caption scaled to 0 while hidden):
    // nothing to see, so nothing to render.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return;
    Texture2D* texture = getTextTexture();
    if (!texture) return;
    Color3B c = getDisplayedColor();
    // Multiplies the two colours channel by channel and scales back to 0..255, rounding down: 200
    // and 128 give 200 * 128 / 255 = 100.
    Color4B tint(static_cast<uint8_t>(c.r * textColor_.r / 255), static_cast<uint8_t>(c.g * textColor_.g / 255),
                 static_cast<uint8_t>(c.b * textColor_.b / 255),
                 static_cast<uint8_t>(getDisplayedOpacity() * textColor_.a / 255));
    // The raster may differ from the content size by a pixel of rounding;
    // draw it centred on the content box.
    Size t = texture->getContentSize();
    // A texture 101 wide in a box 100 wide starts at x = -0.5.
    Rect r((contentSize_.width - t.width) / 2, (contentSize_.height - t.height) / 2, t.width, t.height);
    canvas.drawTexturedRect(texture, r, Rect(0, 0, 1, 1), tint, toWorld);
}

}  // namespace engine
