#pragma once
// Questions about a tree dump: nodes by class name, the texts of labels.

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace e2e {

using Node = rapidjson::Value;

// `node` and its descendants of class `type`, in drawing order.
std::vector<const Node*> findAll(const Node& node, const std::string& type);
// The first of them; nullptr when there is none.
const Node* findFirst(const Node& node, const std::string& type);
// The texts of the labels in and under `node`, in drawing order.
std::vector<std::string> labelTexts(const Node& node);
// Those texts run together.
std::string joinedText(const Node& node);

}  // namespace e2e
