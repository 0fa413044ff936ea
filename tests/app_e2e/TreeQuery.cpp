/*
 * Searches a dumped layer tree by one shared depth-first walk, which visits a parent before its
 * children and so fixes the order of every result.
 */
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {

namespace {

template <typename Visit>
void walk(const Node& node, const Visit& visit) {
    if (!node.IsObject()) return;
    visit(node);
    if (!node.HasMember("children") || !node["children"].IsArray()) return;
    for (const Node& child : node["children"].GetArray()) walk(child, visit);
}

}  // namespace

std::vector<const Node*> findAll(const Node& node, const std::string& type) {
    std::vector<const Node*> found;
    walk(node, [&](const Node& n) {
        // The pointers refer into the caller's tree, so that document must outlive them.
        if (n.HasMember("type") && type == n["type"].GetString()) found.push_back(&n);
    });
    return found;
}

const Node* findFirst(const Node& node, const std::string& type) {
    std::vector<const Node*> found = findAll(node, type);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::string> labelTexts(const Node& node) {
    std::vector<std::string> texts;
    // Visibility is not considered, so hidden labels are returned too.
    walk(node, [&](const Node& n) {
        if (n.HasMember("text") && n["text"].IsString()) texts.push_back(n["text"].GetString());
    });
    return texts;
}

std::string joinedText(const Node& node) {
    std::string all;
    // No separator is added: "ab" and "c" give "abc".
    for (const std::string& text : labelTexts(node)) all += text;
    return all;
}

}  // namespace e2e
