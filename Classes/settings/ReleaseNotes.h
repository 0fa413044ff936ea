#pragma once
// The release notes of an update offer as both update screens show them: a
// left-aligned block of lines in a column, centred as a whole on its widest
// line, one label per line (tag firstTag + i), all children of the screen.
//
// As many lines as the column has rows stand where they always stood; a
// longer changelog scrolls a line at a time (scrollBy, which the screens'
// Up and Down call) with a thin scroll bar just right of the column, so that
// every line can be read and none runs into the buttons below. A line wider
// than the column is cut with an ellipsis.
//
// Only the labels of the rows shown and of a page of rows either side are
// made (the others are hidden); they are reused for the lines that come
// near as the notes scroll. Every line is measured once, when shown, for
// the widest.
//
//   ReleaseNotes notes;
//   notes.show(this, lines, layout, [](const std::string& t) { return makeLabel(t); });
//   notes.scrollBy(1);   // Down: the next line comes up from below
//   notes.remove();      // the download replaces them

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class ShapeNode;
}  // namespace engine

class ReleaseNotes {
public:
    struct Layout {
        float left = 0;  // the column the lines stay inside
        float width = 0;
        float firstY = 0;   // the first row's centre
        float spacing = 0;  // from one row's centre to the next
        int rows = 1;       // rows shown at once
        int firstTag = 1000;
    };
    // The scroll bar's distance from the column's right edge.
    static constexpr float kBarGap = 20;
    static constexpr float kBarWidth = 4;

    // Replaces what was shown with `lines` in `parent`, each label made by
    // `makeLabel` (the screen's font and style).
    void show(engine::Node* parent, const std::vector<std::string>& lines, const Layout& layout,
              const std::function<engine::Label*(const std::string&)>& makeLabel);
    // Removes the labels and the scroll bar.
    void remove();
    // Moves the shown rows by `lines` (positive: further down the notes);
    // false when they could not move.
    bool scrollBy(int lines);

    int count() const { return count_; }
    // The first line shown.
    int firstShown() const { return first_; }
    bool scrolls() const { return count_ > layout_.rows; }
    // The scroll bar while the notes scroll, else null.
    engine::ShapeNode* getScrollBar() const { return bar_; }

    // The label of line i while it is made, else null.
    engine::Label* line(int i) const;

private:
    void place();
    void drawBar();
    // Makes the labels of the rows a page either side of the shown ones,
    // reusing the ones further away.
    void bindLabels();
    float measureLines();

    engine::Node* parent_ = nullptr;  // the screen; not retained (it owns this)
    Layout layout_;
    int count_ = 0;
    int first_ = 0;
    float left_ = 0;                      // the block's left edge
    std::vector<std::string> texts_;      // each line as shown (cut where it must be)
    std::vector<engine::Label*> labels_;  // by line; null where not made (children of the screen)
    int builtFrom_ = 0, builtTo_ = 0;     // the lines whose labels are made
    std::function<engine::Label*(const std::string&)> makeLabel_;
    engine::ShapeNode* bar_ = nullptr;  // a child of the screen, or null
};
