#pragma once
// Pieces the three Wi-Fi screens share: the blurred wallpaper behind them,
// the thin line under their titles, and their shadowed white text.

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Label;
class Node;
class ShapeNode;
}  // namespace engine

namespace wifiscreen {

// The stored blurred wallpaper ("main_bg_image_tag", else "blur_bg.jpg")
// stretched over the whole window, added to `screen`.
void addBackground(engine::Node* screen);

// Draws the 1200-wide, 2-high line whose lower edge lies at `bottomY`,
// centred across the window, into `separator` (cleared first; a new node
// when null) and adds a new one to `screen`. Answers the node.
engine::ShapeNode* drawSeparator(engine::Node* screen, engine::ShapeNode* separator, float bottomY);

// White "Arial" text with the screens' soft shadow: offset (0, -2), half
// opacity, blur 1. `font` lets the caller keep a different family name.
engine::Label* shadowedLabel(const std::string& text, float size, const std::string& font = "Arial");

// Left edge of the 1200-wide content column.
float contentLeft();

}  // namespace wifiscreen
