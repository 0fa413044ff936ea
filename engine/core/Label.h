#pragma once
// Label: a text drawn at its anchor point (the centre by default).
//
// Its content size is the measured text at its font size, or the box size
// when one is set; alignment places the text inside the box. The text colour
// and the node colour both tint the white glyphs. The picture is made by the
// current TextRenderer when the label is first drawn after a change; a label
// drawn at zero scale shows nothing and is not rendered. Only the part of a
// long text that can show is measured and drawn (see
// TextRenderer::visibleText); getString keeps the whole.

#include <string>

#include "engine/core/Node.h"
#include "engine/core/TextRenderer.h"

namespace engine {

class Texture2D;

class Label : public Node {
public:
    Label();
    ~Label() override;

    // A label in a font family ("Arial") or a font file ("fonts/x.ttf").
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       Size dimensions = {}, TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment h = TextHAlignment::LEFT,
                                TextVAlignment v = TextVAlignment::TOP);
    static Label* create() { return engine::create<Label>(); }
    bool init() override { return true; }
    const char* getTypeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return style_.text; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return style_.font; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    // 0 x 0 means no box: the label takes the size of its text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return style_.dimensions; }
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return style_.hAlignment; }
    TextVAlignment getVerticalAlignment() const { return style_.vAlignment; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A shadow below the glyphs: colour (its alpha is the shadow's opacity),
    // offset in design units (y up) and blur radius.
    void enableShadow(const Color4B& color = {0, 0, 0, 128}, Size offset = {2, -2}, int blur = 0);
    void disableShadow();
    const TextStyle& getStyle() const { return style_; }

    // The rendered text, made on demand; nullptr for empty text.
    Texture2D* getTextTexture();
    // Frees the rendered text (and its GPU copy); the next draw makes it
    // again. For labels that will not show for a while.
    void releaseTextTexture();

    void draw(Canvas& canvas, const AffineTransform& toWorld) override;

protected:
    void changed();
    // The style handed to the renderer: the text cut to what can show.
    TextStyle shownStyle();

    TextStyle style_;
    Color4B textColor_{255, 255, 255, 255};
    Texture2D* texture_ = nullptr;  // owned
    bool textureStale_ = true;
};

}  // namespace engine
