#include "settings/ReleaseNotes.h"

#include <algorithm>

#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/TextRenderer.h"

using namespace engine;

namespace {
const Color4F kTrackColor{1, 1, 1, 0.15f};
const Color4F kThumbColor{1, 1, 1, 0.6f};
}  // namespace

void ReleaseNotes::show(Node* parent, const std::vector<std::string>& lines, const Layout& layout,
                        const std::function<Label*(const std::string&)>& makeLabel) {
    remove();
    parent_ = parent;
    layout_ = layout;
    layout_.rows = std::max(1, layout_.rows);
    count_ = static_cast<int>(lines.size());
    first_ = 0;
    if (!parent_) return;
    for (int i = 0; i < count_; ++i) {
        Label* label = makeLabel(lines[static_cast<size_t>(i)]);
        label->setAnchorPoint({0, 0.5f});
        if (label->getContentSize().width > layout_.width) {
            label->setString(TextRenderer::current().cutWithEllipsis(label->getString(), label->getFontName(),
                                                                     label->getFontSize(), layout_.width));
        }
        parent_->addChild(label, 0, layout_.firstTag + i);
    }
    if (scrolls()) {
        bar_ = ShapeNode::create();
        parent_->addChild(bar_);
    }
    place();
}

void ReleaseNotes::remove() {
    if (!parent_) return;
    for (int i = 0; i < count_; ++i) parent_->removeChildByTag(layout_.firstTag + i, true);
    if (bar_) parent_->removeChild(bar_, true);
    bar_ = nullptr;
    count_ = 0;
    first_ = 0;
}

bool ReleaseNotes::scrollBy(int lines) {
    const int first = std::clamp(first_ + lines, 0, std::max(0, count_ - layout_.rows));
    if (first == first_) return false;
    first_ = first;
    place();
    return true;
}

Label* ReleaseNotes::line(int i) const {
    return parent_ ? parent_->getChildByTag<Label>(layout_.firstTag + i) : nullptr;
}

// The rows from the first shown line on; the others are hidden.
void ReleaseNotes::place() {
    float widest = 0;
    for (int i = 0; i < count_; ++i) {
        if (Label* label = line(i)) widest = std::max(widest, label->getContentSize().width);
    }
    const float x = layout_.left + std::max(0.f, (layout_.width - widest) / 2);
    for (int i = 0; i < count_; ++i) {
        Label* label = line(i);
        if (!label) continue;
        const int row = i - first_;
        label->setVisible(row >= 0 && row < layout_.rows);
        label->setPosition(x, layout_.firstY - layout_.spacing * static_cast<float>(row));
    }
    drawBar();
}

// A track as tall as the rows, and a thumb whose length and place are the
// shown part's.
void ReleaseNotes::drawBar() {
    if (!bar_) return;
    bar_->clear();
    const float x = layout_.left + layout_.width + kBarGap;
    const float top = layout_.firstY + layout_.spacing / 2;
    const float height = layout_.spacing * static_cast<float>(layout_.rows);
    bar_->drawSolidRect({x, top - height}, {x + kBarWidth, top}, kTrackColor);
    const float thumb = height * static_cast<float>(layout_.rows) / static_cast<float>(count_);
    const float thumbTop = top - (height - thumb) * static_cast<float>(first_) /
                                     static_cast<float>(count_ - layout_.rows);
    bar_->drawSolidRect({x, thumbTop - thumb}, {x + kBarWidth, thumbTop}, kThumbColor);
}
