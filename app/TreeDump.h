#pragma once
// The node tree as JSON, for scripts and end-to-end tests: per node its class
// name ("type"), name, tag, z-order, position, anchor, scale, rotation,
// visibility, opacity, content size, colour ("#rrggbb"), the text of labels,
// the image file of sprites, the percentage of progress sprites, whether a
// toggle switch is on, the number of characters in a text box (never its
// text), and its children in drawing order.

#include <string>

namespace engine {
class Node;
}

namespace lumo {

std::string dumpTree(const engine::Node* root);
// Writes the dump; false when the file cannot be written.
bool dumpTreeToFile(const engine::Node* root, const std::string& path);

}  // namespace lumo
