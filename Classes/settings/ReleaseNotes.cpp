#include "Classes/settings/ReleaseNotes.h"

#include <algorithm>

#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/TextRenderer.h"

using namespace engine;

namespace {
const Color4F kTrackColor{1, 1, 1, 0.15f};
const Color4F kThumbColor{1, 1, 1, 0.6f};
}  // namespace

// Measures the lines on one label of the screen's style: what each shows
// (cut to the column where it is wider) and the widest, which places the
// block. (One text of all the lines would be measured in one call, but a
// layout of thousands of lines costs far more than the lines one by one.)
// No labels: count_ 0.
float ReleaseNotes::measureLines() {
    Label* ruler = makeLabel_("");
    if (!ruler) {
        count_ = 0;
        return 0;
    }
    ruler->retain();
    float widest = 0;
    for (std::string& text : texts_) {
        ruler->setString(text);
        if (ruler->getContentSize().width > layout_.width) {
            text = TextRenderer::current().cutWithEllipsis(text, ruler->getFontName(), ruler->getFontSize(),
                                                           layout_.width);
            ruler->setString(text);
        }
        widest = std::max(widest, ruler->getContentSize().width);
    }
    ruler->release();
    return widest;
}

void ReleaseNotes::show(Node* parent, const std::vector<std::string>& lines, const Layout& layout,
                        const std::function<Label*(const std::string&)>& makeLabel) {
    remove();
    parent_ = parent;
    layout_ = layout;
    layout_.rows = std::max(1, layout_.rows);
    count_ = static_cast<int>(lines.size());
    first_ = 0;
    makeLabel_ = makeLabel;
    if (!parent_) return;
    texts_.assign(lines.begin(), lines.end());
    float widest = 0;
    if (count_ > 0) {
        widest = measureLines();
        if (count_ == 0) return;
    }
    left_ = layout_.left + std::max(0.f, (layout_.width - widest) / 2);
    labels_.assign(static_cast<size_t>(count_), nullptr);
    if (scrolls()) {
        bar_ = ShapeNode::create();
        parent_->addChild(bar_);
    }
    place();
}

void ReleaseNotes::remove() {
    if (!parent_) return;
    for (Label* label : labels_) {
        if (label) parent_->removeChild(label, true);
    }
    labels_.clear();
    texts_.clear();
    builtFrom_ = builtTo_ = 0;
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
    return i >= 0 && i < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(i)] : nullptr;
}

void ReleaseNotes::bindLabels() {
    const int from = std::max(0, first_ - layout_.rows);
    const int to = std::min(count_, first_ + 2 * layout_.rows);
    std::vector<Label*> spare;
    for (int i = builtFrom_; i < builtTo_; ++i) {
        Label*& label = labels_[static_cast<size_t>(i)];
        if (label && (i < from || i >= to)) {
            spare.push_back(label);
            label = nullptr;
        }
    }
    builtFrom_ = from;
    builtTo_ = to;
    bool placedAnew = false;
    for (int i = from; i < to; ++i) {
        Label*& label = labels_[static_cast<size_t>(i)];
        if (label) continue;
        placedAnew = true;
        const std::string& text = texts_[static_cast<size_t>(i)];
        if (!spare.empty()) {
            label = spare.back();
            spare.pop_back();
            label->setString(text);
            label->setTag(layout_.firstTag + i);
        } else {
            label = makeLabel_(text);
            if (!label) continue;
            label->setAnchorPoint({0, 0.5f});
            parent_->addChild(label, 0, layout_.firstTag + i);
        }
    }
    for (Label* label : spare) parent_->removeChild(label, true);
    // The screen lists the lines in their order (its tree dump too): a line
    // that came in above the others goes back in its place.
    if (!placedAnew) return;
    for (int i = from; i < to; ++i) {
        Label* label = labels_[static_cast<size_t>(i)];
        if (!label) continue;
        label->retain();
        parent_->removeChild(label, false);
        parent_->addChild(label, 0, layout_.firstTag + i);
        label->release();
    }
}

// The rows from the first shown line on; the others are hidden.
void ReleaseNotes::place() {
    bindLabels();
    for (int i = builtFrom_; i < builtTo_; ++i) {
        Label* label = labels_[static_cast<size_t>(i)];
        if (!label) continue;
        const int row = i - first_;
        label->setVisible(row >= 0 && row < layout_.rows);
        label->setPosition(left_, layout_.firstY - layout_.spacing * static_cast<float>(row));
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
    const float thumbTop =
        top - (height - thumb) * static_cast<float>(first_) / static_cast<float>(count_ - layout_.rows);
    bar_->drawSolidRect({x, thumbTop - thumb}, {x + kBarWidth, thumbTop}, kThumbColor);
}
