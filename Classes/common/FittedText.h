#pragma once
// FittedText: a caption whose place is fixed (a round button, the space under
// a focused tile) keeps to it in every language. A text wider than its place
// is drawn smaller, down to kMinScale of its font size, and only a text that
// still does not fit is cut with an ellipsis at that size.

#include <string>

namespace engine {
class Label;
}

namespace fittedtext {

// The smallest a fitted caption gets, as a share of its font size.
constexpr float kMinScale = 0.5f;
// The share of a round button's diameter a one-line caption may use: the
// disc narrows above and below the text's middle.
constexpr float kRoundShare = 0.88f;

// Shows `text` in `label` at `fontSize`, or smaller or cut as above so that
// it is at most `width` wide in the label's own units.
void show(engine::Label* label, const std::string& text, float fontSize, float width);

}  // namespace fittedtext
