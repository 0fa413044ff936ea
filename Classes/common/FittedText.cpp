#include "Classes/common/FittedText.h"

#include <algorithm>

#include "engine/core/Label.h"
#include "engine/core/TextRenderer.h"

namespace fittedtext {

void show(engine::Label* label, const std::string& text, float fontSize, float width) {
    if (!label) return;
    label->setFontSize(fontSize);
    label->setString(text);
    const float natural = label->getContentSize().width;
    if (natural <= width || natural <= 0) return;

    // Text widths grow about linearly with the size; hinting can add a unit,
    // so step down until it fits or the floor is reached.
    float size = std::max(fontSize * kMinScale, fontSize * width / natural);
    label->setFontSize(size);
    while (label->getContentSize().width > width && size > fontSize * kMinScale) {
        size = std::max(fontSize * kMinScale, size - 1);
        label->setFontSize(size);
    }
    if (label->getContentSize().width > width) {
        label->setString(engine::TextRenderer::current().cutToWidth(text, label->getFontName(), size, width));
    }
}

}  // namespace fittedtext
